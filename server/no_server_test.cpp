// Stands in for the server's tests when cpp-httplib is missing and the server is not built.

#include <gtest/gtest.h>

TEST(Server, NotBuilt) {
    GTEST_SKIP() << "glimmerlo-server is not built: install libcpp-httplib-dev and configure again";
}

// The keys file of the build, read by the configure step's script as a publisher's build would.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.hpp"

namespace {

struct Configured {
    // Stays -1 unless the script's shell exits normally, so an end by a signal cannot pass for
    // success.
    int status = -1;
    std::string said;    // the script's messages
    std::string header;  // what it wrote, if anything
};

// Each test gets its own fixture object and so its own dir, but the configure calls within one
// test share that folder and the header path in it.
class BuildKeys : public ::testing::Test {
  protected:
    testing_support::TempDir dir;

    // Runs the script on the file (none: no keys file at all).
    Configured configure(const std::string& keysFile) {
        const std::string header = dir.sub("build_keys.hpp");
        // A header left by an earlier call in the same test would look like output of this one, so
        // it goes first.
        std::remove(header.c_str());
        // The single quotes keep spaces in paths together, so the paths themselves must hold no
        // single quote. CMake needs the -D definitions ahead of -P, and 2>&1 brings its error
        // messages into the same pipe.
        std::string cmd = std::string("'") + GLIMMERLO_CMAKE + "' -DGLIMMERLO_KEYS_HEADER='" +
                          header + "' -DGLIMMERLO_REPO_DIR='" + GLIMMERLO_SOURCE_DIR + "'" +
                          (keysFile.empty() ? "" : " -DGLIMMERLO_KEYS_FILE='" + keysFile + "'") +
                          " -P '" + GLIMMERLO_SOURCE_DIR + "/cmake/build_keys.cmake' 2>&1";
        Configured run;
        FILE* pipe = popen(cmd.c_str(), "r");
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.said.append(buffer, n);
        // pclose waits for the command and returns a wait status, not an exit code, so it is
        // unpacked with WIFEXITED and WEXITSTATUS below.
        int status = pclose(pipe);
        // CMake folds long messages over lines.
        std::string folded;
        for (char c : run.said)
            if (!std::isspace(static_cast<unsigned char>(c)))
                folded += c;
            else if (!folded.empty() && folded.back() != ' ')
                folded += ' ';
        run.said = folded;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // If the script wrote no header the stream does not open and header stays empty, which the
        // failure tests rely on.
        std::ifstream in(header);
        run.header.assign(std::istreambuf_iterator<char>(in), {});
        return run;
    }
    // Gives the full declaration as the header must spell it. The closing quote and semicolon make
    // a search fail on a longer value that merely starts with the expected one.
    static std::string constant(const std::string& name, const std::string& value) {
        return "inline constexpr char " + name + "[] = \"" + value + "\";";
    }
};

TEST_F(BuildKeys, WithoutAFileEveryServiceGetsASandboxKey) {
    Configured run = configure("");
    ASSERT_EQ(run.status, 0) << run.said;
    // The sandbox values keep the form demanded of real keys: 15 digits here and 12 for the
    // project number.
    EXPECT_NE(run.header.find(constant("FACEBOOK_APP_ID", "100000000000777")), std::string::npos);
    EXPECT_NE(run.header.find(constant("GOOGLE_PROJECT_NUMBER", "100000000001")),
              std::string::npos);
    for (const char* name :
         {"GAMETHRIVE_APP_KEY", "APPLE_APP_ID", "APPSFLYER_DEV_KEY", "APPLOVIN_SDK_KEY",
          "SPONSORPAY_APP_ID_ANDROID", "SPONSORPAY_APP_ID_IOS", "SPONSORPAY_SECURITY_TOKEN_ANDROID",
          "SPONSORPAY_SECURITY_TOKEN_IOS"})
        EXPECT_NE(run.header.find(std::string("char ") + name + "[]"), std::string::npos) << name;
}

TEST_F(BuildKeys, AGoodFileGivesItsKeysAndNeverShowsThem) {
    const std::string devKey = "Abcdefghij0123456789XY";
    // The text mixes a comment, a blank line, spaces around the equals sign, a CRLF ending and a
    // line without spaces. The exact search for the value below fails if a space or carriage
    // return stays in it.
    std::string file = dir.write("keys.txt",
                                 "# the publisher's keys\n\n"
                                 "APPSFLYER_DEV_KEY = " +
                                     devKey +
                                     "\r\n"
                                     "GAMETHRIVE_APP_KEY=0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d\n");
    Configured run = configure(file);
    ASSERT_EQ(run.status, 0) << run.said;
    EXPECT_NE(run.header.find(constant("APPSFLYER_DEV_KEY", devKey)), std::string::npos);
    EXPECT_NE(
        run.header.find(constant("GAMETHRIVE_APP_KEY", "0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d")),
        std::string::npos);
    EXPECT_NE(run.said.find("gives no APPLE_APP_ID: its sandbox value is used"), std::string::npos);
    EXPECT_EQ(run.said.find(devKey), std::string::npos) << run.said;
}

TEST_F(BuildKeys, AMissingOrMalformedFileStopsTheConfigure) {
    const std::string secret = "0123456789abcdef0123456789abcdeg";  // one letter off hexadecimal
    struct Case {
        const char* text;  // null: no file there
        std::string says;
    } cases[] = {
        {nullptr, "no file at"},
        {"GOOGLE_PROJECT_NUMBER 123456789012\n", "line 1 is not NAME=value"},
        {"GOOGLE_PROJECT_NUMBER=12345678901\n", "line 1: GOOGLE_PROJECT_NUMBER must be 12 decimal"},
        {"\nFACEBOOK_APP_ID=12345678901234x\n", "line 2: FACEBOOK_APP_ID must be 15 decimal"},
        {"SPONSORPAY_SECURITY_TOKEN_IOS=0123456789abcdef0123456789abcdeg\n",
         "SPONSORPAY_SECURITY_TOKEN_IOS must be 32 hexadecimal digits"},
        {"APPLE_APP_ID=1000000001\nAPPLE_APP_ID=1000000002\n", "gives APPLE_APP_ID a second time"},
        {"FB_APP_ID=100000000000001\n", "names FB_APP_ID, which is not one of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::string file = c.text ? dir.write("bad.txt", c.text) : dir.sub("absent.txt");
        Configured run = configure(file);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.said.find(c.says), std::string::npos) << run.said;
        // This has force only in the security token case, whose text contains the secret; for the
        // other cases it holds anyway.
        EXPECT_EQ(run.said.find(secret), std::string::npos) << "a bad value is not repeated";
        EXPECT_TRUE(run.header.empty());
    }
    // A keys file inside the repository would be one commit away from publishing its keys.
    Configured inside = configure(std::string(GLIMMERLO_SOURCE_DIR) + "/CMakeLists.txt");
    EXPECT_NE(inside.status, 0);
    // The file named exists but is no keys file either, so the message is checked to make sure
    // that its location caused the refusal.
    EXPECT_NE(inside.said.find("keep the keys file outside the repository"), std::string::npos);
}

}  // namespace

/*
 * Points descriptor 2 at a file, writes to it during and after the life of a QuietStderr, and
 * expects only the later text in the file.
 */
#include "engine/sdl/quiet_stderr.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/temp_dir.hpp"

TEST(QuietStderr, HidesWhatIsWrittenMeanwhileAndThenGivesItBack) {
    testing_support::TempDir dir;
    const std::string file = dir.sub("stderr.txt");
    // Standard error into a file for the length of the test.
    const int real = dup(STDERR_FILENO);
    ASSERT_GE(real, 0);
    const int captured = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(captured, 0);
    dup2(captured, STDERR_FILENO);
    close(captured);
    {
        eng::sdl::QuietStderr quiet;
        std::fputs("ALSA lib pcm.c: Unknown PCM default\n", stderr);
        // A raw write goes past stdio's stream, so the hiding has to work on the descriptor
        // itself.
        ASSERT_EQ(write(STDERR_FILENO, "raw\n", 4), 4);
    }
    std::fputs("audio: playing silently\n", stderr);
    // Flushed while descriptor 2 still leads to the file, before the real one returns.
    std::fflush(stderr);
    dup2(real, STDERR_FILENO);
    close(real);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "audio: playing silently\n");
}

// A process that ends ahead of the return of its memory: it ends with its status and its
// output, and the helper that holds its memory ends by itself once it has.
#include "core/process_exit.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string ReadToEnd(int fd)
{
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR)
            break;
    }
    return text;
}

TEST(ProcessExit, EndsWithItsStatusAndOutputAndLeavesNothingBehind)
{
    // The helper is handed to this test when the process it was made in ends.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const pid_t process = fork();
    ASSERT_GE(process, 0);
    if (process == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        // Memory that takes the kernel a moment to take back, touched page by page.
        std::vector<char> pictures(64 << 20);
        std::memset(pictures.data(), 1, pictures.size());
        std::printf("still buffered");
        win32layer::ExitAheadOfReclaim(7);
    }
    close(output[1]);
    // What it printed reaches the reader, though it had not been flushed.
    EXPECT_EQ(ReadToEnd(output[0]), "still buffered");
    close(output[0]);
    int status = 0;
    ASSERT_EQ(waitpid(process, &status, 0), process);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);

    // The helper ends by itself: waiting for it is waiting for the condition.
    siginfo_t helper{};
    ASSERT_EQ(waitid(P_ALL, 0, &helper, WEXITED), 0);
    EXPECT_NE(helper.si_pid, process);
    EXPECT_EQ(helper.si_code, CLD_EXITED);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a process of the test's is left";
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

} // namespace

#pragma once
// A child process that tells the test how far it got over a pipe, and is then killed mid-work, as a
// crash or a pulled plug would end the game: what a restart finds is what survived.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>

namespace testsupport {

class ReportingChild {
public:
    ReportingChild() = default;
    ~ReportingChild() {
        Kill();
        if (readFd_ >= 0) close(readFd_);
    }
    ReportingChild(const ReportingChild&) = delete;
    ReportingChild& operator=(const ReportingChild&) = delete;

    // Forks a child that runs `body` with the write end of the pipe; the child never comes back to the
    // test (it leaves with _exit, or waits to be killed). Call through ASSERT_NO_FATAL_FAILURE.
    void Start(const std::function<void(int reportFd)>& body) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            body(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        readFd_ = fds[0];
        pid_ = child;
    }
    // Reads `size` bytes of a report; false once the child has closed its end (it died) first.
    bool Read(void* data, size_t size) {
        auto* p = static_cast<char*>(data);
        size_t got = 0;
        while (got < size) {
            ssize_t r = read(readFd_, p + got, size - got);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) return false;
            got += static_cast<size_t>(r);
        }
        return true;
    }
    // SIGKILL, then waits for the child; its wait status (0 when there was none to kill).
    int Kill() {
        if (pid_ <= 0) return 0;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int readFd_ = -1;
};

}  // namespace testsupport

// Killing a child process that writes a database, at a moment the test chooses.
#pragma once

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace killwriter {

struct Killed {
    int status = 0;     // as waitpid gives it
    int lastCommit = 0; // the number of the last commit the child reported
};

// The child reports each commit's number (an int) on `report`. Waits until it has reported
// `commits` of them, lets it go on for `delayMicroseconds`, kills it, reads what it reported
// meanwhile and closes `report`.
inline Killed killAfterCommits(pid_t child, int report, int commits, int delayMicroseconds)
{
    int last = 0;
    while (last < commits && read(report, &last, sizeof last) == sizeof last) {
    }
    usleep(static_cast<useconds_t>(delayMicroseconds));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(report, &last, sizeof last) == sizeof last) {
    }
    close(report);
    return {status, last};
}

} // namespace killwriter

/*
 * Starts a test service with fork and execve, sending its output to an appended log, and stops it
 * with a signal and then waitpid, so no zombie is left.
 */
#include "ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" char** environ;

pid_t SpawnService(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   const std::string& log, int stdoutFd) {
    // Everything is prepared before fork: the tests have threads, so the child may only make
    // async-signal-safe calls before exec.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    for (const std::string& e : extraEnv)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ::dup2(stdoutFd >= 0 ? stdoutFd : logFd, STDOUT_FILENO);
    ::dup2(logFd, STDERR_FILENO);
    ::execve(args[0], args.data(), env.data());
    ::_exit(127);
}

void StopService(pid_t& pid, int signal) {
    if (pid <= 0)
        return;
    ::kill(pid, signal);
    ::waitpid(pid, nullptr, 0);
    // Setting -1 makes a second StopService do nothing.
    pid = -1;
}

#pragma once
// Service processes the tests start (a D-Bus daemon, the BlueZ mock, PulseAudio, its recorder):
// started with extra environment variables, output to a log, and killed with the test process
// should it die first.

#include <string>
#include <sys/types.h>
#include <vector>

// stdoutFd: where the program's standard output goes (-1: into the log too).
pid_t SpawnService(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   const std::string& log, int stdoutFd = -1);
// Sends `signal` and waits for the process; harmless for -1.
void StopService(pid_t& pid, int signal);

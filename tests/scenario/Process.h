// Runs the game executable as a child process, for tests of the command line and of
// what the game leaves on disk.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program; Spawn passes it on so that the child inherits the
// test's environment.
extern char** environ;

namespace Velmora::Testing {

// A pid of -1 marks a start that failed, and Wait answers it with -1.
struct Child {
  pid_t pid = -1;
  std::filesystem::path stderrFile;
};

inline Child Spawn(const std::vector<std::string>& args, const std::filesystem::path& stderrFile) {
  std::vector<char*> argv;
  std::string exe = VELMORA_EXE;
  argv.push_back(exe.data());
  // posix_spawn wants mutable char pointers, so the arguments are copied. argv points into exe and
  // copy, which must stay alive and unchanged until the spawn has returned.
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  Child child;
  child.stderrFile = stderrFile;
  if (posix_spawn(&child.pid, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    child.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// Exit code, or 128 + signal number when killed.
inline int Wait(const Child& child) {
  int status = 0;
  // The pid check has to come first: waitpid takes -1 as any child and 0 as any child in the
  // process group, so a failed spawn could otherwise reap a different process.
  if (child.pid <= 0 || waitpid(child.pid, &status, 0) != child.pid) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct RunResult {
  int exitCode = -1;
  std::string err;
};

// Blocks until the child has ended, so its stderr is complete when read. The test's own pid in the
// file name keeps test processes that share a folder apart.
inline RunResult RunGame(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
  auto errFile = scratch / ("stderr-" + std::to_string(::getpid()) + ".txt");
  Child child = Spawn(args, errFile);
  RunResult r;
  r.exitCode = Wait(child);
  r.err = ReadFile(errFile);
  std::filesystem::remove(errFile);
  return r;
}

// A fresh folder under the system's temp folder, removed at the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("velmora-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing, which in a destructor would
    // end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// True means only that the file exists, not that its writer has finished with it. The steady clock
// keeps the timeout independent of changes to the system time.
inline bool WaitForFile(const std::filesystem::path& file, std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < until) {
    if (std::filesystem::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace Velmora::Testing

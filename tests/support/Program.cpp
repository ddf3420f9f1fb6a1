/*
 * Starts a program with posix_spawn, its streams tied to files, and turns the way it ended into
 * one number. The caller is blocked until the child has ended and been reaped.
 */
#include "support/Program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <thread>

extern char** environ;

namespace support {

namespace {

// The pointers lead into `strings`, which must outlive them and stay unchanged; the null at the
// end is what argv and envp require.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// A program ended by SIGKILL, signal 9, gives 137.
int statusOf(int waited) {
    return WIFEXITED(waited) ? WEXITSTATUS(waited) : 128 + WTERMSIG(waited);
}

}  // namespace

int run(const Program& program) {
    if (program.args.empty()) return -1;
    // Copied because argv needs writable characters and `program` is const.
    std::vector<std::string> args = program.args;
    std::vector<char*> argv = pointersTo(args);
    std::vector<std::string> env;
    std::vector<char*> envp;
    if (program.environment) {
        env = *program.environment;
        envp = pointersTo(env);
    }
    auto pathOr = [](const std::filesystem::path& p) {
        return p.empty() ? std::string("/dev/null") : p.string();
    };
    const std::string in = pathOr(program.input), out = pathOr(program.output),
                      err = pathOr(program.errors);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Sharing one descriptor shares the file position; opened twice, the streams would each write
    // from the start and overwrite one another.
    if (!program.errors.empty() && program.errors == program.output)
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
    else
        posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added, so relative stream paths are resolved before the
    // directory changes.
    if (!program.workDir.empty())
        posix_spawn_file_actions_addchdir_np(&fa, program.workDir.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(),
                                    program.environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&fa);
    if (spawned != 0) return -1;
    int waited = 0;
    if (program.giveUpAfter <= 0) {
        waitpid(pid, &waited, 0);
        return statusOf(waited);
    }
    // A program that runs on where it should have stopped is ended, not waited for.
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(program.giveUpAfter);
    // With WNOHANG, 0 means still running, so the loop looks again every 10 ms.
    while (waitpid(pid, &waited, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > giveUp) {
            kill(pid, SIGKILL);
            // Reaps the killed child, which would otherwise stay a zombie.
            waitpid(pid, &waited, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return statusOf(waited);
}

std::vector<std::string> environmentWithout(const std::vector<std::string>& dropped) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        // Whole names are compared: dropping "TMP" keeps "TMPDIR=/x".
        std::string name = v.substr(0, v.find('='));
        if (std::find(dropped.begin(), dropped.end(), name) == dropped.end()) vars.push_back(v);
    }
    return vars;
}

}  // namespace support

// Each child is started with posix_spawn; its standard streams are pipes (or a pseudo
// terminal) drained by threads of ours, so a child that writes a lot never blocks on us.
// The ending signals start at their defaults in the child whatever the test runner had.
#include "tests/support/RenderRun.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {
// Runs on a reader thread and owns fd, closing it at the end. The caller must leave str alone
// until that thread is joined.
void DrainInto(int fd, std::string& str) {
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // a terminal's master reads EIO once the child has gone
        str.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
}

// write may take only part of the text, so nAt advances by what was accepted. Closing fd is what
// gives the child its end of input; an empty string therefore means an immediate end.
void FeedFrom(int fd, const std::string& str) {
    std::size_t nAt = 0;
    while (nAt < str.size()) {
        const ssize_t n = write(fd, str.data() + nAt, str.size() - nAt);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        nAt += static_cast<std::size_t>(n);
    }
    close(fd);
}

std::vector<std::string> CommandOf(const RENDER_RUN& run) {
    std::vector<std::string> command;
    // setpriv changes the user and then runs the rest of the line; "--" ends its own options, so
    // the program's arguments are not read as setpriv's.
    if (run.bAsNobody) command = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
    command.push_back(run.program.empty() ? RenderProgram().string() : run.program.string());
    command.insert(command.end(), run.args.begin(), run.args.end());
    return command;
}

std::vector<std::string> EnvironmentOf(const RENDER_RUN& run) {
    std::vector<std::string> env;
    for (char** p = environ; *p; ++p)
        env.emplace_back(*p);
    env.insert(env.end(), run.environment.begin(), run.environment.end());
    return env;
}

// The pointers borrow the strings' storage: the vector passed in must outlive them and stay
// unchanged while they are used. The closing null is the end mark that argv and envp need.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& str : strings)
        p.push_back(str.data());
    p.push_back(nullptr);
    return p;
}

// Ignored signals and the blocked mask both survive an exec. Without this, a runner started with
// SIGINT ignored would hand that on, and a test that sends the signal would see no effect.
void DefaultSignals(posix_spawnattr_t& attributes) {
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (int nSignal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE})
        sigaddset(&defaults, nSignal);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    // posix_spawn disregards the two sets above unless their flags are set here.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
}

// An exit with 3 gives nStatus 3 and nSignal 0; an end by SIGTERM leaves nStatus at -1 and sets
// nSignal to 15.
RENDER_RESULT ResultOf(int nWait) {
    RENDER_RESULT result;
    if (WIFEXITED(nWait)) result.nStatus = WEXITSTATUS(nWait);
    if (WIFSIGNALED(nWait)) result.nSignal = WTERMSIG(nWait);
    return result;
}
} // namespace

fs::path RenderProgram() { return fs::path(TONQUIL_BUILD_DIR) / "bin" / "tonquil-render"; }

// Sets up the three streams, spawns, then waits while threads feed and drain them. A failed spawn
// returns the default nStatus of -1 with nSignal 0.
RENDER_RESULT RunRender(const RENDER_RUN& run) {
    int inPipe[2] = {-1, -1}, outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    int fdStdin = -1;
    if (run.stdinFile.empty()) {
        // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2
        // lack the flag and stay open. A child that inherited the write end of its own input would
        // never see that input end.
        if (pipe2(inPipe, O_CLOEXEC) != 0) return {};
        fdStdin = inPipe[0];
    } else {
        fdStdin = open(run.stdinFile.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (run.bTerminal) {
        if (openpty(&outPipe[0], &outPipe[1], nullptr, nullptr, nullptr) != 0) return {};
        // Raw mode turns off output processing such as "\n" becoming "\r\n", so strOut holds the
        // bytes just as the child wrote them. It is set before the child starts, so it covers the
        // first byte too.
        termios raw{};
        tcgetattr(outPipe[1], &raw);
        cfmakeraw(&raw);
        tcsetattr(outPipe[1], TCSANOW, &raw);
        // openpty takes no close-on-exec option, so the flag is added to both ends afterwards.
        fcntl(outPipe[0], F_SETFD, FD_CLOEXEC);
        fcntl(outPipe[1], F_SETFD, FD_CLOEXEC);
    } else if (pipe2(outPipe, O_CLOEXEC) != 0) {
        return {};
    }
    if (pipe2(errPipe, O_CLOEXEC) != 0) return {};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fdStdin, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    DefaultSignals(attributes);
    // command and env own the text that argv and envp point into, so they must live until the
    // spawn has returned.
    std::vector<std::string> command = CommandOf(run), env = EnvironmentOf(run);
    std::vector<char*> argv = Pointers(command), envp = Pointers(env);
    pid_t nPid = -1;
    const int nError = posix_spawnp(&nPid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // Our copies of the child's ends must go before the readers are joined: a pipe reports its end
    // only once no write end is open. This also lets the readers finish when the spawn failed.
    close(fdStdin);
    close(outPipe[1]);
    close(errPipe[1]);

    RENDER_RESULT result;
    std::thread feeder;
    // inPipe[1] is still -1 when input comes from a file, and then no feeder is needed.
    if (inPipe[1] >= 0) feeder = std::thread(FeedFrom, inPipe[1], std::cref(run.strStdin));
    std::thread outReader(DrainInto, outPipe[0], std::ref(result.strOut));
    std::thread errReader(DrainInto, errPipe[0], std::ref(result.strErr));
    int nWait = 0;
    if (nError == 0)
        while (waitpid(nPid, &nWait, 0) < 0 && errno == EINTR) {}
    if (feeder.joinable()) feeder.join();
    // A terminal's master sees no end while its slave is open; the child's copy is closed.
    outReader.join();
    errReader.join();
    if (nError != 0) return result;
    // Copied field by field, since result already holds the collected output, which assigning the
    // whole struct would erase.
    const RENDER_RESULT ended = ResultOf(nWait);
    result.nStatus = ended.nStatus;
    result.nSignal = ended.nSignal;
    return result;
}

// Returns without waiting, so the caller must pass the id to WaitRender to reap the process.
// Standard input and error are inherited from the test runner; a failed spawn gives -1.
int StartRender(const std::vector<std::string>& args, const fs::path& outFile) {
    RENDER_RUN run;
    run.args = args;
    std::vector<std::string> command = CommandOf(run);
    std::vector<char*> argv = Pointers(command);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    DefaultSignals(attributes);
    pid_t nPid = -1;
    const int nError = posix_spawn(&nPid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return nError == 0 ? nPid : -1;
}

// Takes the id of a successful start, once: waitpid reads -1 as any child, and a reaped id is no
// longer ours. strOut and strErr stay empty.
RENDER_RESULT WaitRender(int nPid) {
    int nWait = 0;
    while (waitpid(nPid, &nWait, 0) < 0 && errno == EINTR) {}
    return ResultOf(nWait);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// bytes are flushed before the return.
void WriteBytes(const fs::path& path, const std::string& strBytes) {
    std::ofstream(path, std::ios::binary) << strBytes;
}

std::uint64_t Digest(const std::string& strBytes) {
    std::uint64_t nHash = 0xcbf29ce484222325ull;
    // unsigned char keeps a byte such as 0xFF at 255; a signed one would extend to 64 bits and
    // change the upper half of the hash. The product wraps modulo 2^64, as the digest expects.
    for (unsigned char ch : strBytes)
        nHash = (nHash ^ ch) * 0x100000001b3ull;
    return nHash;
}

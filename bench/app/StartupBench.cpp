// How long the program takes from its start to its end for what does little besides starting:
// `inkan --version`, `inkan 山田 -o DIR` (one seal written), and beside them a bare
// QGuiApplication program (bench_bare_qt). Each iteration starts the program and waits for it.
//
//   bench_startup --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
//
// The seal is written into a folder made under the working directory and removed at the end.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Runs the program with its arguments, its output thrown away, and waits for it.
void runOnce(benchmark::State& state, const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& argument : command)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (error != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        state.SkipWithError(("cannot run " + command.front()).c_str());
}

void startEach(benchmark::State& state, const std::vector<std::string>& command) {
    for (auto _ : state)
        runOnce(state, command);
}

void BM_StartVersion(benchmark::State& state) {
    startEach(state, {INKAN_BINARY, "--version"});
}

void BM_StartOneSeal(benchmark::State& state) {
    const QTemporaryDir folder(QDir::currentPath() + QStringLiteral("/startup-XXXXXX"));
    if (!folder.isValid())
        throw std::runtime_error("cannot make a folder in the working directory");
    startEach(state, {INKAN_BINARY, "山田", "-o", QFile::encodeName(folder.path()).toStdString()});
}

void BM_StartBareQt(benchmark::State& state) {
    startEach(state, {BARE_QT_BINARY});
}

} // namespace

BENCHMARK(BM_StartVersion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartOneSeal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartBareQt)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

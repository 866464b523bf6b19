#include <benchmark/benchmark.h>

#ifdef ORB_BENCH_WITH_WINDOW
#include <QApplication>
#endif

// The benchmarks' main; with the window library it holds the application
// object the window benchmarks need, on the offscreen platform unless told
// otherwise.
int main(int argc, char** argv) {
#ifdef ORB_BENCH_WITH_WINDOW
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;  // the benchmark's own flags are not Qt's
  QApplication app(qtArgc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

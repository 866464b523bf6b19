#pragma once

#include <QMenu>

namespace orb {

// View > "Threads": how many threads the window's step engine may share a
// step among — "Automatic" (checked at start: as many as the work and the
// machine's free processors are worth) or a fixed count up to the
// processors the engine may use. The result of a run is the same either way.
class ThreadsMenu : public QMenu {
  Q_OBJECT
 public:
  // The items for an engine that may use up to machineThreads threads.
  ThreadsMenu(int machineThreads, QWidget* parent = nullptr);

 signals:
  // A setting was chosen: 0 for automatic, otherwise the count.
  void threadsChosen(int threads);
};

}  // namespace orb

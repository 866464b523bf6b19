#pragma once

#include <string>

#include <QMenu>

#include "storage/SampleCatalog.h"

namespace orb {

// File > "Samples": one item per sample scene that came with the program,
// by its title; a choice opens the scene as Open does and sets the law
// settings it is meant for. Without samples it shows why, disabled.
class SamplesMenu : public QMenu {
  Q_OBJECT
 public:
  SamplesMenu(SampleCatalog catalog, QWidget* parent = nullptr);

  const SampleCatalog& catalog() const { return catalog_; }
  // Whether `path` is one of the sample files, which Save leaves alone.
  bool holds(const std::string& path) const;

 signals:
  // The sample at this index of the catalog was chosen.
  void sampleChosen(int index);

 private:
  SampleCatalog catalog_;
};

}  // namespace orb

// The run's timeline window.
#include "ui/HistoryWindow.h"

#include <algorithm>
#include <utility>

#include <QGridLayout>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QSlider>

#include "ui/LawSettingsText.h"

namespace orb {

namespace {

// A click on the slider's track puts the handle there, rather than paging
// towards it: the timeline is for going to a place.
class JumpingSliderStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    // The slider asks its style which buttons jump to the clicked place; without this answer the
    // base style's own choice would apply.
    if (hint == SH_Slider_AbsoluteSetButtons) return Qt::LeftButton | Qt::MiddleButton;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

}  // namespace

HistoryWindow::HistoryWindow(QWidget* parent)
    : QDialog(parent),
      timeline_(new QSlider(Qt::Horizontal, this)),
      first_(new QLabel(this)),
      chosen_(new QLabel(this)),
      last_(new QLabel(this)),
      settings_(new QLabel(this)),
      goTo_(new QPushButton(QStringLiteral("Go to Step"), this)),
      useSettings_(new QPushButton(QStringLiteral("Use These Settings"), this)),
      goToEvent_(new QPushButton(QStringLiteral("Go to Event"), this)) {
  setObjectName(QStringLiteral("HistoryWindow"));
  setWindowTitle(QStringLiteral("History of the run"));
  timeline_->setObjectName(QStringLiteral("Timeline"));
  chosen_->setObjectName(QStringLiteral("ChosenStep"));
  goTo_->setObjectName(QStringLiteral("GoToStep"));
  settings_->setObjectName(QStringLiteral("SettingsAtStep"));
  useSettings_->setObjectName(QStringLiteral("UseSettings"));
  goToEvent_->setObjectName(QStringLiteral("GoToEvent"));
  goToEvent_->setEnabled(false);
  chosen_->setAlignment(Qt::AlignCenter);
  last_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  timeline_->setTickPosition(QSlider::TicksBelow);
  // Built from the style's name, the proxy gets a base style of its own; given the style object,
  // it would take ownership of one that other widgets may share.
  auto* jumping = new JumpingSliderStyle(timeline_->style()->name());
  // setStyle() does not take ownership, so the slider as parent deletes the style.
  jumping->setParent(timeline_);
  timeline_->setStyle(jumping);

  auto* layout = new QGridLayout(this);
  layout->addWidget(timeline_, 0, 0, 1, 3);
  layout->addWidget(first_, 1, 0);
  layout->addWidget(chosen_, 1, 1);
  layout->addWidget(last_, 1, 2);
  layout->addWidget(settings_, 2, 0, 1, 3);
  layout->addWidget(useSettings_, 3, 1);
  layout->addWidget(goTo_, 3, 2);
  layout->addWidget(goToEvent_, 3, 0);
  resize(420, sizeHint().height());

  connect(timeline_, &QSlider::valueChanged, this, &HistoryWindow::showChosen);
  connect(goTo_, &QPushButton::clicked, this, [this] {
    if (!steps_.empty()) emit stepChosen(chosenIndex());
  });
  connect(useSettings_, &QPushButton::clicked, this, [this] {
    if (!steps_.empty()) emit settingsChosen(chosenIndex());
  });
  connect(goToEvent_, &QPushButton::clicked, this, [this] {
    if (eventIndex_ < 0) return;
    // Moving the slider first brings the labels to the event's step before listeners hear of it.
    choose(eventIndex_);
    emit stepChosen(eventIndex_);
  });
  // Brings the controls into their state for no run: range 0 to 0, slider and buttons disabled,
  // end labels empty.
  setSteps({});
}

// Looks the counter value up in steps_, so it must come after setSteps(), which clears the event.
// With kept counts 0, 10, 20, step 20 gives index 2; step 15 is not found, gives -1 and disables
// the button.
void HistoryWindow::setEventStep(std::optional<std::int32_t> step) {
  eventIndex_ = -1;
  if (step) {
    const auto it = std::find_if(steps_.begin(), steps_.end(), [&](const Step& s) { return s.count == *step; });
    if (it != steps_.end()) eventIndex_ = static_cast<int>(it - steps_.begin());
  }
  goToEvent_->setEnabled(eventIndex_ >= 0);
  goToEvent_->setToolTip(eventIndex_ >= 0 ? QStringLiteral("Step %1, where the run stopped at its condition").arg(*step)
                                          : QString());
}

void HistoryWindow::setSteps(std::vector<Step> steps) {
  // Replaced before the slider changes, because a changed value runs showChosen() at once, which
  // indexes steps_ with it.
  steps_ = std::move(steps);
  setEventStep(std::nullopt);
  const int last = static_cast<int>(steps_.size()) - 1;
  // The range comes before the value, since setValue() clamps to the range in force.
  timeline_->setRange(0, std::max(last, 0));
  timeline_->setValue(std::max(last, 0));
  // A tenth of the timeline, at least 1: 101 steps give 100 / 10 = 10, while 5 steps give 4 / 10 =
  // 0, raised to 1.
  timeline_->setPageStep(std::max(last / 10, 1));
  timeline_->setTickInterval(std::max(last / 10, 1));
  // A single step leaves nothing to slide over, yet the buttons below still work on index 0.
  timeline_->setEnabled(last > 0);
  goTo_->setEnabled(!steps_.empty());
  useSettings_->setEnabled(!steps_.empty());
  first_->setText(steps_.empty() ? QString() : QString::number(steps_.front().count));
  last_->setText(steps_.empty() ? QString() : QString::number(steps_.back().count));
  // The slider signals only a changed value, so a new run with as many steps as the last would
  // otherwise keep the old texts.
  showChosen();
}

int HistoryWindow::chosenIndex() const { return timeline_->value(); }

void HistoryWindow::choose(int index) { timeline_->setValue(index); }

void HistoryWindow::showChosen() {
  if (steps_.empty()) {
    chosen_->setText(QStringLiteral("No finished run"));
    settings_->clear();
    return;
  }
  // In bounds because setSteps() keeps the slider's range at 0 to size - 1.
  const Step& step = steps_[static_cast<std::size_t>(chosenIndex())];
  chosen_->setText(QStringLiteral("Step %1").arg(step.count));
  settings_->setText(QStringLiteral("Settings then: %1").arg(LawSettingsText(step.law)));
}

}  // namespace orb

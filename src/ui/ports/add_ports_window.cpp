/*
 * Builds the two additional-port groups in one window and drives them from a single QTimer. Each
 * Tick advances both ports in the core, refreshes each group, and brings the window forward when a
 * port's attention counter moves. StartTimer then re-reads the ports' fast-read flags to pick the
 * interval; it also runs after a show and after activation. Group signals are relayed to the
 * hooks, which may be set at any time after construction. Closing closes both groups and saves the
 * binding before it stops the timer; a later show or activation starts the timer again.
 */
#include "ui/ports/add_ports_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>


TFormAddPorts::TFormAddPorts(lorvex::MainTerminal& terminal, lorvex::AddPortSetBinding& binding,
                             QWidget* parent)
    : QWidget(parent), terminal_(terminal), binding_(binding) {
  setObjectName("FormAddPorts");
  setWindowTitle("Add ports [1..2]");
  setWindowFlag(Qt::Window);
  // dialogs_ is filled before the groups are made, because each group is handed it.
  dialogs_ = AddPortDialogs::Standard(this, terminal_);

  auto* layout = new QVBoxLayout(this);
  trackEvents_ = new QPushButton("Track events", this);
  trackEvents_->setObjectName("BtTrackEvents");
  auto* top = new QHBoxLayout();
  top->addWidget(trackEvents_);
  top->addStretch(1);
  layout->addLayout(top);
  // Index 0 and 1 are the same port indices that AdditionalPorts::Port takes, so each group and
  // the core agree on which port is which.
  const AddPortGroupNames* names[2] = {&kAddPort1Names, &kAddPort2Names};
  for (int port = 0; port < 2; ++port) {
    auto* group = new AddPortGroup(port, *names[port], terminal_, binding_, dialogs_, this);
    groups_[static_cast<std::size_t>(port)] = group;
    layout->addWidget(group);
    connect(group, &AddPortGroup::portStateChanged, this,
            [this](int p, bool open, const QString& name) {
              if (portStateHook_) portStateHook_(p, open, name);
            });
    connect(group, &AddPortGroup::portLogRequested, this, [this](int p) {
      if (portLogHook_) portLogHook_(p);
    });
  }
  layout->addStretch(1);
  connect(trackEvents_, &QPushButton::clicked, this, &TFormAddPorts::TrackEventsClick);
  // The window starts with the events hidden and not tracked.
  if (binding_.TrackEvents()) binding_.SetTrackEvents(false);
  // Snapshots each port's attention count so the first Tick compares against it and does not raise
  // the window for requests made before the window existed.
  for (int port = 0; port < 2; ++port) {
    attention_[static_cast<std::size_t>(port)] =
        terminal_.additionalPorts().Port(port).AttentionRequests();
  }
  // Sizes the groups and window for tracking off, the state just forced above.
  ApplyWidths();

  timer_.setParent(this);
  timer_.setObjectName("tmrAddPorts");
  connect(&timer_, &QTimer::timeout, this, &TFormAddPorts::Tick);
  StartTimer();
}

void TFormAddPorts::LoadFromCore() {
  for (AddPortGroup* g : groups_) g->LoadFromCore();
}

void TFormAddPorts::StartTimer() {
  lorvex::AdditionalPorts& ports = terminal_.additionalPorts();
  const bool fast = ports.Port(0).Live().fastRead || ports.Port(1).Live().fastRead;
  // Interval 0 makes the timer fire whenever the event loop is idle, so fast reading on either
  // port speeds up both; otherwise the period is kTickMs.
  const int interval = fast ? 0 : kTickMs;
  // The interval is only set on a change and start is skipped while running, so calling this on
  // every tick leaves a running timer alone.
  if (timer_.interval() != interval) timer_.setInterval(interval);
  if (!timer_.isActive()) timer_.start();
}

void TFormAddPorts::Tick() {
  terminal_.AdditionalPortsTick();
  for (AddPortGroup* g : groups_) g->Refresh();
  for (int port = 0; port < 2; ++port) {
    const uint32_t requests = terminal_.additionalPorts().Port(port).AttentionRequests();
    // Any change of the counter, up or down, counts; each port that changed calls BringForward.
    if (requests != attention_[static_cast<std::size_t>(port)]) {
      attention_[static_cast<std::size_t>(port)] = requests;
      BringForward();
    }
  }
  StartTimer();  // "Fast port reading" may have changed
}

// "Expand window": a window not active comes back from the task bar to the
// middle of the screen.
void TFormAddPorts::BringForward() {
  // An active window is left where the user put it.
  if (isActiveWindow()) return;
  showNormal();
  QScreen* screen = this->screen();
  // With no screen at all the window is only restored and raised, not moved.
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
  raise();
}

void TFormAddPorts::TrackEventsClick() {
  // The binding holds the switch; the button text, the groups' event areas and the widths all
  // follow its new value.
  const bool on = !binding_.TrackEvents();
  binding_.SetTrackEvents(on);
  trackEvents_->setText(on ? "Don`t track events" : "Track events");
  for (AddPortGroup* g : groups_) g->ShowEvents(on);
  ApplyWidths();
}

void TFormAddPorts::ApplyWidths() {
  const bool events = binding_.TrackEvents();
  for (AddPortGroup* g : groups_) {
    // Example: with events tracked each group gets at least 915 px and the window max(929,
    // sizeHint width); without, 571 and max(585, sizeHint width).
    g->setMinimumWidth(events ? kGroupWidthWithEvents : kGroupWidth);
  }
  // Never narrower than the controls want to be shown whole.
  adjustSize();
  resize(std::max(events ? kWindowWidthWithEvents : kWindowWidth, sizeHint().width()),
         height());
}

void TFormAddPorts::closeEvent(QCloseEvent* event) {
  // Groups close first so the binding saved next holds their final state; a failed save is only
  // logged and the close still goes on.
  for (AddPortGroup* g : groups_) g->CloseForWindow();
  if (const lorvex::Error e = binding_.Save(); e.failed()) {
    terminal_.events().WriteLogEvent(e.message, terminal_.clock().Now());
  }
  // The timer is started again by showEvent or by the window becoming active.
  timer_.stop();
  event->accept();
  emit Closed();
}

void TFormAddPorts::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Showing brings the counters up to date at once and restarts the timer stopped by closeEvent.
  for (AddPortGroup* g : groups_) g->Refresh();
  StartTimer();
}

void TFormAddPorts::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Only becoming active counts; losing activation does nothing.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    for (AddPortGroup* g : groups_) g->Refresh();
    StartTimer();
  }
}

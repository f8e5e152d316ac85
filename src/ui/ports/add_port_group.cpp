/*
 * Builds and drives the group box for one additional serial port: line settings with Scan and
 * Connect, log prefixes, display mode and colour, receivers and recording files, named settings
 * sets, traffic counters, line-separation rules and two events. Edits to set controls pass through
 * Edit into binding_, and Edit does nothing while loading_ is set, so LoadFromCore can copy the
 * current set into the widgets without writing it back. Line settings are read from the widgets
 * only when the port is opened. Refresh, which callers run repeatedly, mirrors the core's
 * counters, file states and open state into the labels. File, colour and viewer actions come
 * through the AddPortDialogs callbacks.
 */
#include "ui/ports/add_port_group.h"

#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTime>
#include <QVBoxLayout>

#include "logfiles/file_recording_method.h"
#include "platform/port_scan.h"
#include "ports/main_port_connection.h"
#include "receive/separation_inputs.h"
#include "ui/widgets/rule_edits.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/log_viewer.h"
#include "ui/widgets/up_down_buttons.h"
#include "ui/widgets/widget_colours.h"
#include "ui/widgets/widget_helpers.h"

namespace {

using Set = lorvex::AddPortSet;

// These capacities from the core types become the maximum lengths of the set name and event text
// edits.
constexpr int kNameCapacity = static_cast<int>(lorvex::AddPortSet::kNameCapacity);
constexpr int kEventTextCapacity = static_cast<int>(lorvex::AddPortEvent::kTextCapacity);

QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->addItems(items);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

QLabel* MakeSwatch(QWidget* parent, const char* name) {
  QLabel* l = MakeLabel(parent, name, QString());
  l->setFixedSize(40, 18);
  l->setFrameShape(QFrame::Box);
  l->setCursor(Qt::PointingHandCursor);
  return l;
}

void PaintSwatch(QLabel* swatch, uint32_t bgr) {
  PaintField(swatch, FromBgr(bgr));
  swatch->setToolTip(FromBgr(bgr).name());
}

// Text is written only when it differs and with signals blocked, so loading a set neither resets
// the cursor of an unchanged field nor runs its textChanged handler.
void SetText(QLineEdit* edit, const QString& text) {
  if (edit->text() == text) return;
  const QSignalBlocker block(edit);
  edit->setText(text);
}

// Skipping equal text avoids relabelling on every refresh.
void SetLabel(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

// With signals blocked the edit's textChanged handler, which normally sets the hint tooltip,
// doesn't run, so the tooltip is set here.
void ShowByte(HexByteEdit* edit, uint8_t value) {
  const QSignalBlocker block(edit);
  edit->SetByte(value);
  edit->setToolTip(QString::fromStdString(lorvex::HexByteHint(value)));
}

// The rows of "After sequence", in the order of SeparationSettings::AfterRule,
// captioned as on the main port's page.
constexpr const char* kAfterRuleCaptions[8] = {"Seq. 1", "Seq. 2", "Seq. 3", "Byte 1",
                                               "Seq. 4", "Seq. 5", "Seq. 6", "Byte 2"};

// An active rule gets kLime; otherwise an invalid colour, which Repaint treats as no custom fill.
QColor RuleColour(bool on) { return on ? kLime : QColor(); }

// PaintField for fields the timer repaints: only a change costs a repaint.
void Repaint(QWidget* w, const QColor& colour) {
  // A widget already matches when its autofill flag equals whether a colour was given and, for a
  // given colour, its Window colour is that colour. For example lost_ at zero with no custom fill
  // returns at once on each refresh.
  const bool custom = colour.isValid();
  if (w->autoFillBackground() == custom &&
      (!custom || w->palette().color(QPalette::Window) == colour)) {
    return;
  }
  PaintField(w, colour);
}

QString Number(uint64_t n) { return QString::number(n); }

}  // namespace

// Builds every control under the object names in names and wires each to the current set or to the
// port. It then loads the stored line settings, fills the port list, loads the current set and
// paints the open state; ShowLineState comes last so shownOpen_ is compared with the port's real
// state.
AddPortGroup::AddPortGroup(int port, const AddPortGroupNames& names,
                           lorvex::MainTerminal& terminal, lorvex::AddPortSetBinding& binding,
                           AddPortDialogs& dialogs, QWidget* parent)
    : QGroupBox(names.caption, parent),
      port_(port),
      terminal_(terminal),
      aport_(terminal.additionalPorts().Port(port)),
      binding_(binding),
      dialogs_(dialogs) {
  setObjectName(names.group);
  // Built from the table: every builder reads the names it needs.
  const AddPortGroupNames& n = names;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  auto* left = new QVBoxLayout();
  row->addLayout(left);

  // Line settings.
  portName_ = MakeList(this, n.portName, {});
  // Editable with NoInsert: a typed name is used for opening but never added to the list.
  portName_->setEditable(true);
  portName_->setInsertPolicy(QComboBox::NoInsert);
  portName_->setMinimumContentsLength(10);
  portName_->setToolTip("Port");
  baud_ = MakeList(this, n.baud, BaudRateListItems());
  baud_->setEditable(true);
  baud_->setInsertPolicy(QComboBox::NoInsert);
  // The validator admits only digits but also the empty text; LineFromControls handles text it
  // can't use.
  baud_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), baud_));
  baud_->setToolTip("BaudRate");
  bits_ = MakeList(this, n.bits, {"5", "6", "7", "8"});
  parity_ = MakeList(this, n.parity, {"NO", "ODD", "EVEN", "MARK", "SPACE"});
  stopBits_ = MakeList(this, n.stopBits, {"1", "1,5", "2"});
  handshake_ = MakeList(this, n.handshake, {"None", "RTS/CTS"});
  scan_ = MakeButton(this, n.scan, "Scan");
  connect_ = MakeButton(this, n.connect, "Connect");
  auto* line = new QGridLayout();
  const std::pair<const char*, QWidget*> fields[] = {
      {"Port", portName_}, {"Baud", baud_},     {"Bits", bits_},
      {"Parity", parity_}, {"Stop", stopBits_}, {"Handshake", handshake_}};
  int column = 0;
  for (const auto& [caption, field] : fields) {
    line->addWidget(new QLabel(caption, this), 0, column);
    line->addWidget(field, 1, column);
    ++column;
  }
  line->addWidget(scan_, 2, 0);
  line->addWidget(connect_, 2, 1, 1, 2);
  left->addLayout(line);

  // Prefix, display mode, colour, receivers.
  auto* grid = new QGridLayout();
  // SetCheck appends to setChecks_ in call order, so these four prefix boxes are entries 0 to 3,
  // which the loop below places on row 0.
  SetCheck(n.portPrefix, "PORT+", &Set::portPrefix);
  SetCheck(n.timePrefix, "TIME+", &Set::timePrefix);
  SetCheck(n.countPrefix, "CNT+", &Set::countPrefix);
  SetCheck(n.dirPrefix, "DIR+", &Set::dirPrefix);
  for (int i = 0; i < 4; ++i) grid->addWidget(setChecks_[static_cast<std::size_t>(i)].first, 0, i);
  displayMode_ = MakeList(this, n.displayMode, {"ASCII", "HEX", "DEC", "CUSTOM"});
  grid->addWidget(displayMode_, 0, 4);
  grid->addWidget(new QLabel("Color in main log:", this), 1, 0, 1, 2);
  colour_ = MakeSwatch(this, n.colour);
  // The filter turns a mouse press on the swatch into the colour chooser (see eventFilter).
  colour_->installEventFilter(this);
  grid->addWidget(colour_, 1, 2);
  left->addLayout(grid);

  auto* receivers = new QGroupBox("Data receiver", this);
  // Port 0 gets grpReceivers1, any other port grpReceivers2.
  receivers->setObjectName(port == 0 ? "grpReceivers1" : "grpReceivers2");
  auto* rgrid = new QGridLayout(receivers);
  const std::pair<QCheckBox*, std::pair<int, int>> placed[] = {
      {SetCheck(n.mainLog, "Main log", &Set::toMainLog), {0, 0}},
      {SetCheck(n.secondLog, "Second log", &Set::toSecondLog), {0, 1}},
      {SetCheck(n.parsers, "Parsers ", &Set::toParsers), {0, 2}},
      {SetCheck(n.forward, n.forwardCaption, &Set::toOtherPort), {1, 0}},
  };
  for (const auto& [box, at] : placed) rgrid->addWidget(box, at.first, at.second);
  // These two are not set fields, so they are made with MakeCheck; their clicks start or stop
  // recording on the port instead of editing the set.
  textFile_ = MakeCheck(receivers, n.textFile, "Text file");
  binFile_ = MakeCheck(receivers, n.binFile, "Bin file");
  viewFile_ = MakeButton(receivers, n.viewFile, "View file");
  viewFile_->setToolTip("Open a text log file in Notepad");
  rgrid->addWidget(textFile_, 1, 1);
  rgrid->addWidget(binFile_, 1, 2);
  rgrid->addWidget(viewFile_, 2, 0);
  left->addWidget(receivers);
  QCheckBox* clearOnClose =
      SetCheck(n.clearOnClose, "Clear buffer when port is closed", &Set::clearOnClose);
  QCheckBox* fastRead =
      SetCheck(n.fastRead, "Fast port reading (maximum CPU load)", &Set::fastRead);
  left->addWidget(clearOnClose);
  left->addWidget(fastRead);

  // Set navigation.
  auto* sets = new QHBoxLayout();
  setName_ = new QLineEdit(this);
  setName_->setObjectName(n.setName);
  setName_->setMaxLength(kNameCapacity);
  prevSet_ = MakeButton(this, n.prevSet, "<<");
  nextSet_ = MakeButton(this, n.nextSet, ">>");
  setListButton_ = MakeButton(this, n.setListButton, QString(QChar(0x25BC)));
  for (QPushButton* b : {prevSet_, nextSet_, setListButton_}) b->setFixedWidth(32);
  sets->addWidget(prevSet_);
  sets->addWidget(setName_, 1);
  sets->addWidget(setListButton_);
  sets->addWidget(nextSet_);
  left->addLayout(sets);
  // The set list stays hidden until the drop-down button fills and shows it; the event filter
  // hides it again when it loses focus.
  setList_ = new QListWidget(this);
  setList_->setObjectName(n.setList);
  setList_->hide();
  setList_->installEventFilter(this);
  left->addWidget(setList_);

  // Counters.
  auto* counters = new QGridLayout();
  counters->addWidget(new QLabel("Received", this), 0, 0);
  counters->addWidget(new QLabel("Output", this), 0, 1);
  counters->addWidget(new QLabel("Lost", this), 0, 2);
  received_ = MakeLabel(this, n.received, "0");
  output_ = MakeLabel(this, n.output, "0");
  lost_ = MakeLabel(this, n.lost, "0");
  time_ = MakeLabel(this, n.time, "00:00:00");
  QPushButton* reset = MakeButton(this, n.resetCounters, "Res. buffer");
  QPushButton* portLog = MakeButton(this, n.portLog, n.portLogCaption);
  counters->addWidget(received_, 1, 0);
  counters->addWidget(output_, 1, 1);
  counters->addWidget(lost_, 1, 2);
  counters->addWidget(time_, 1, 3);
  counters->addWidget(reset, 2, 0, 1, 2);
  counters->addWidget(portLog, 2, 2, 1, 2);
  left->addLayout(counters);
  left->addStretch(1);

  // Cutting rules, then the events (hidden until "Track events").
  auto* separation = new QGroupBox("Line separator in log", this);
  separation->setObjectName(n.separationGroup);
  auto* sepLayout = new QVBoxLayout(separation);
  sepLayout->setSpacing(2);
  {
    auto* rows = new QWidget(separation);
    auto* g = new QGridLayout(rows);
    g->setContentsMargins(0, 0, 0, 0);
    pauseOn_ = MakeCheck(rows, n.pauseOn, "Pause");
    pauseEdit_ = new DigitEdit(n.pauseEdit, 7, rows);
    auto* udPause = new UpDownButtons(rows);
    udPause->setObjectName(n.pauseUpDown);
    countOn_ = MakeCheck(rows, n.countOn, "Bytes rec");
    countEdit_ = new DigitEdit(n.countEdit, 4, rows);
    auto* udCount = new UpDownButtons(rows);
    udCount->setObjectName(n.countUpDown);
    g->addWidget(pauseOn_, 0, 0);
    g->addWidget(pauseEdit_, 0, 1);
    g->addWidget(udPause, 0, 2);
    g->addWidget(new QLabel("ms", rows), 0, 3);
    g->addWidget(countOn_, 1, 0);
    g->addWidget(countEdit_, 1, 1);
    g->addWidget(udCount, 1, 2);
    g->setColumnStretch(4, 1);
    sepLayout->addWidget(rows);
    // clicked fires only on user action, so SetChecked during a load doesn't reach this handler.
    // Edit stores the flag first because PaintRules reads colours from the stored set.
    connect(pauseOn_, &QCheckBox::clicked, this, [this](bool on) {
      Edit([on](Set& s) { s.separation.pauseOn = on; });
      PaintRules();
    });
    connect(countOn_, &QCheckBox::clicked, this, [this](bool on) {
      Edit([on](Set& s) { s.separation.byteCountOn = on; });
      PaintRules();
    });
    // Text that PauseEditValue rejects leaves the stored pause unchanged; the edit keeps the bad
    // text until focus leaves, when FocusLost puts the stored value back.
    connect(pauseEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (const auto v = lorvex::PauseEditValue(text.toStdString())) {
        Edit([v](Set& s) { s.separation.pauseMs = *v; });
      }
      PaintRules();
    });
    connect(countEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (const auto v = lorvex::ByteCountEditValue(text.toStdString())) {
        Edit([v](Set& s) { s.separation.byteCount = *v; });
      }
      PaintRules();
    });
    connect(pauseEdit_, &DigitEdit::FocusLost, this, [this] {
      pauseEdit_->setText(QString::number(aport_.Live().separation.pauseMs));
    });
    connect(countEdit_, &DigitEdit::FocusLost, this, [this] {
      countEdit_->setText(QString::number(aport_.Live().separation.byteCount));
    });
    // Steps from the stored value, not the edit's text; setting the text fires textChanged, which
    // stores the stepped value through Edit and repaints.
    const auto stepPause = [this](bool up) {
      pauseEdit_->setText(
          QString::number(lorvex::StepPause(aport_.Live().separation.pauseMs, up)));
    };
    const auto stepCount = [this](bool up) {
      countEdit_->setText(
          QString::number(lorvex::StepByteCount(aport_.Live().separation.byteCount, up)));
    };
    connect(udPause, &UpDownButtons::Up, this, [stepPause] { stepPause(true); });
    connect(udPause, &UpDownButtons::Down, this, [stepPause] { stepPause(false); });
    connect(udCount, &UpDownButtons::Up, this, [stepCount] { stepCount(true); });
    connect(udCount, &UpDownButtons::Down, this, [stepCount] { stepCount(false); });
  }
  {
    auto* ascii = new QGroupBox("For ASCII mode only", separation);
    auto* r = new QHBoxLayout(ascii);
    // The caption order matches the flags written below: lineEnd0A, lineEnd0D, lineEnd00,
    // lineEnd0D0A.
    const char* captions[4] = {"$0A", "$0D", "$00", "$0D+$0A"};
    for (std::size_t i = 0; i < 4; ++i) {
      lineEnds_[i] = MakeCheck(ascii, n.lineEnds[i], captions[i]);
      r->addWidget(lineEnds_[i]);
      connect(lineEnds_[i], &QCheckBox::clicked, this, [this] {
        // Each click reads all four boxes and writes all four flags, so the set always matches
        // what the boxes show.
        const bool a = lineEnds_[0]->isChecked(), d = lineEnds_[1]->isChecked(),
                   z = lineEnds_[2]->isChecked(), da = lineEnds_[3]->isChecked();
        Edit([=](Set& s) {
          s.separation.lineEnd0A = a;
          s.separation.lineEnd0D = d;
          s.separation.lineEnd00 = z;
          s.separation.lineEnd0D0A = da;
        });
        PaintRules();
      });
    }
    r->addStretch(1);
    sepLayout->addWidget(ascii);
  }
  {
    auto* group = new QGroupBox("After sequence", separation);
    auto* g = new QGridLayout(group);
    g->setVerticalSpacing(2);
    for (std::size_t rule = 0; rule < after_.size(); ++rule) {
      const int r = static_cast<int>(rule);
      after_[rule].box = MakeCheck(group, n.afterBoxes[rule], kAfterRuleCaptions[rule]);
      g->addWidget(after_[rule].box, r, 0);
      connect(after_[rule].box, &QCheckBox::clicked, this, [this, rule](bool on) {
        Edit([rule, on](Set& s) { s.separation.after[rule].on = on; });
        PaintRules();
      });
      // A rule gets up to four byte edits, stopping at the first null name in its row of names; a
      // row with exactly one edit gets the single-character tooltip below.
      for (std::size_t i = 0; i < 4 && n.afterEdits[rule][i] != nullptr; ++i) {
        auto* edit = new HexByteEdit(n.afterEdits[rule][i], group);
        after_[rule].edits.push_back(edit);
        g->addWidget(edit, r, 1 + static_cast<int>(i));
        // Text that HexByteEditValue rejects stores nothing and keeps the old tooltip. No repaint
        // follows, since an edit's colour depends only on the rule's on flag.
        connect(edit, &QLineEdit::textChanged, this, [this, rule, i, edit](const QString& t) {
          if (const auto v = lorvex::HexByteEditValue(t.toStdString())) {
            Edit([rule, i, v](Set& s) { s.separation.after[rule].bytes[i] = *v; });
            edit->setToolTip(QString::fromStdString(lorvex::HexByteHint(*v)));
          }
        });
      }
      if (after_[rule].edits.size() == 1) {
        after_[rule].box->setToolTip("Character code in hexadecimal");
      }
    }
    g->setColumnStretch(5, 1);
    sepLayout->addWidget(group);
  }
  {
    auto* group = new QGroupBox("Before byte(experimental setting) :", separation);
    group->setToolTip("Experimental option");
    auto* r = new QHBoxLayout(group);
    for (std::size_t which = 0; which < 2; ++which) {
      BeforeByteControls& c = before_[which];
      c.box = MakeCheck(group, n.beforeBoxes[which], QString());
      c.edit = new HexByteEdit(n.beforeEdits[which], group);
      r->addWidget(c.box);
      r->addWidget(c.edit);
      // which 0 drives beforeByte1On and beforeByte1, which 1 the second pair.
      connect(c.box, &QCheckBox::clicked, this, [this, which](bool on) {
        Edit([which, on](Set& s) {
          (which == 0 ? s.separation.beforeByte1On : s.separation.beforeByte2On) = on;
        });
        PaintRules();
      });
      HexByteEdit* edit = c.edit;
      connect(edit, &QLineEdit::textChanged, this, [this, which, edit](const QString& t) {
        if (const auto v = lorvex::HexByteEditValue(t.toStdString())) {
          Edit([which, v](Set& s) {
            (which == 0 ? s.separation.beforeByte1 : s.separation.beforeByte2) = *v;
          });
          edit->setToolTip(QString::fromStdString(lorvex::HexByteHint(*v)));
        }
      });
    }
    r->addStretch(1);
    sepLayout->addWidget(group);
  }
  sepLayout->addStretch(1);
  row->addWidget(separation);

  eventArea_ = new QWidget(this);
  eventArea_->setObjectName(n.eventArea);
  auto* eventsLayout = new QVBoxLayout(eventArea_);
  eventsLayout->setContentsMargins(0, 0, 0, 0);
  for (int slot = 0; slot < 2; ++slot) {
    const AddPortEventNames& en = n.events[static_cast<std::size_t>(slot)];
    EventControls& e = events_[static_cast<std::size_t>(slot)];
    e.group = new QGroupBox(QString("Event %1").arg(slot + 1), eventArea_);
    e.group->setObjectName(en.group);
    auto* g = new QGridLayout(e.group);
    e.text = new QLineEdit(e.group);
    e.text->setObjectName(en.text);
    e.text->setMaxLength(kEventTextCapacity);
    e.text->setToolTip(
        "Received string (examples: 'test',  '01 02 F3', '1 44 250' without quotes)");
    e.text->installEventFilter(this);
    e.setBaud = MakeCheck(e.group, en.setBaud, "Set baudrate");
    // The validator lets hexadecimal keys through, but the handler below parses base 10, so text
    // such as "1A" fails toUInt and stores nothing; FocusLost then restores the stored rate.
    e.baud = new DigitEdit(en.baud, 10, e.group);
    // Hexadecimal letters are let through, but only a decimal number is taken.
    e.baud->setValidator(new KeyRuleValidator(&lorvex::HexByteEditAcceptsKey, 10, e.baud));
    e.closePort = MakeCheck(e.group, en.closePort, "Close port");
    e.expand = MakeCheck(e.group, en.expand, "Expand window");
    e.highlight = MakeCheck(e.group, en.highlight, "Highlight in color");
    e.colour = MakeSwatch(e.group, en.colour);
    e.colour->installEventFilter(this);
    e.count = MakeLabel(e.group, en.count, "0");
    g->addWidget(e.text, 0, 0, 1, 3);
    g->addWidget(e.setBaud, 1, 0);
    g->addWidget(e.baud, 1, 1);
    g->addWidget(e.closePort, 2, 0);
    g->addWidget(e.expand, 2, 1);
    g->addWidget(e.highlight, 3, 0);
    g->addWidget(e.colour, 3, 1);
    g->addWidget(e.count, 0, 3);
    eventsLayout->addWidget(e.group);

    // Event text is stored in the set converted by ToCp1251.
    connect(e.text, &QLineEdit::textChanged, this, [this, slot](const QString& t) {
      const std::string text = ToCp1251(t);
      Edit([slot, text](Set& s) { s.Event(slot).text = text; });
    });
    connect(e.baud, &QLineEdit::textChanged, this, [this, slot](const QString& t) {
      bool ok = false;
      const uint32_t rate = t.toUInt(&ok, 10);
      if (ok) Edit([slot, rate](Set& s) { s.Event(slot).baudRate = rate; });
    });
    DigitEdit* baud = e.baud;
    connect(e.baud, &DigitEdit::FocusLost, this, [this, slot, baud] {
      SetText(baud, QString::number(aport_.Live().Event(slot).baudRate));
    });
    // Member pointers let one loop wire all four event flags of this slot.
    const std::pair<QCheckBox*, bool lorvex::AddPortEvent::*> flags[] = {
        {e.setBaud, &lorvex::AddPortEvent::setBaudRate},
        {e.closePort, &lorvex::AddPortEvent::closePort},
        {e.expand, &lorvex::AddPortEvent::expandWindow},
        {e.highlight, &lorvex::AddPortEvent::highlight}};
    for (const auto& [box, field] : flags) {
      connect(box, &QCheckBox::clicked, this, [this, slot, field](bool on) {
        Edit([slot, field, on](Set& s) { s.Event(slot).*field = on; });
      });
    }
  }
  eventsLayout->addStretch(1);
  // The event area stays hidden until ShowEvents(true).
  eventArea_->hide();
  row->addWidget(eventArea_);

  // Handlers of the line settings and the buttons.
  connect(scan_, &QPushButton::clicked, this, &AddPortGroup::Scan);
  connect(connect_, &QPushButton::clicked, this, &AddPortGroup::ConnectClick);
  // Editing the baud text clears the red mark that LineFromControls puts on unusable text.
  connect(baud_, &QComboBox::editTextChanged, this, [this] { PaintField(baud_, QColor()); });
  connect(handshake_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Handshake goes straight into the port's header in binding_, not through Edit: index 1 stores
    // 1, any other index 0. The loading_ check stops LoadLineFromCore's setCurrentIndex from
    // writing it back.
    if (!loading_) binding_.Header(port_).handshake = static_cast<uint8_t>(index == 1 ? 1 : 0);
  });
  connect(displayMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
    Edit([index](Set& s) { s.displayMode = static_cast<uint8_t>(index); });
  });
  connect(textFile_, &QCheckBox::clicked, this, &AddPortGroup::TextFileClick);
  connect(binFile_, &QCheckBox::clicked, this, &AddPortGroup::BinFileClick);
  connect(viewFile_, &QPushButton::clicked, this, &AddPortGroup::ViewFileClick);
  connect(setName_, &QLineEdit::textChanged, this, [this](const QString& t) {
    const std::string name = ToCp1251(t);
    Edit([name](Set& s) { s.name = name; });
  });
  // The binding moves to the other set first; LoadFromCore then shows it and updates both
  // navigation buttons.
  connect(prevSet_, &QPushButton::clicked, this, [this] {
    binding_.PreviousSet(port_);
    LoadFromCore();
  });
  connect(nextSet_, &QPushButton::clicked, this, [this] {
    binding_.NextSet(port_);
    LoadFromCore();
  });
  connect(setListButton_, &QPushButton::clicked, this, &AddPortGroup::ShowSetList);
  connect(setList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { PickSet(setList_->row(item)); });
  // Refresh shows the zeroed counters at once instead of waiting for the next tick.
  connect(reset, &QPushButton::clicked, this, [this] {
    aport_.ResetCounters();
    Refresh();
  });
  connect(portLog, &QPushButton::clicked, this, [this] { emit portLogRequested(port_); });

  LoadLineFromCore();
  Scan();
  LoadFromCore();
  ShowLineState();
}

// Registers the box with its member pointer so LoadFromCore can check it from any set, and wires a
// click to write that member through Edit.
QCheckBox* AddPortGroup::SetCheck(const char* name, const QString& caption,
                                  bool lorvex::AddPortSet::*field) {
  QCheckBox* box = MakeCheck(this, name, caption);
  setChecks_.emplace_back(box, field);
  connect(box, &QCheckBox::clicked, this,
          [this, field](bool on) { Edit([field, on](Set& s) { s.*field = on; }); });
  return box;
}

// Every set change goes through the binding for this port; during a load the widgets only echo the
// set, so nothing is written.
void AddPortGroup::Edit(const std::function<void(lorvex::AddPortSet&)>& change) {
  if (loading_) return;
  binding_.Edit(port_, change);
}

void AddPortGroup::LoadFromCore() {
  // loading_ stays set for the whole copy so any handler fired by these setters skips Edit.
  loading_ = true;
  const Set& s = binding_.Current(port_);
  for (const auto& [box, field] : setChecks_) SetChecked(box, s.*field);
  {
    const QSignalBlocker block(displayMode_);
    // A stored mode outside 0 to 3 shows ASCII (index 0), e.g. 7 shows index 0, while the stored
    // value stays 7.
    displayMode_->setCurrentIndex(s.displayMode < 4 ? s.displayMode : 0);
  }
  PaintSwatch(colour_, s.colour);
  SetText(setName_, FromCp1251(s.name));
  const lorvex::SeparationSettings& sep = s.separation;
  SetChecked(pauseOn_, sep.pauseOn);
  SetText(pauseEdit_, QString::number(sep.pauseMs));
  SetChecked(countOn_, sep.byteCountOn);
  SetText(countEdit_, QString::number(sep.byteCount));
  const bool ends[4] = {sep.lineEnd0A, sep.lineEnd0D, sep.lineEnd00, sep.lineEnd0D0A};
  for (std::size_t i = 0; i < 4; ++i) SetChecked(lineEnds_[i], ends[i]);
  for (std::size_t rule = 0; rule < after_.size(); ++rule) {
    SetChecked(after_[rule].box, sep.after[rule].on);
    for (std::size_t i = 0; i < after_[rule].edits.size(); ++i) {
      ShowByte(after_[rule].edits[i], sep.after[rule].bytes[i]);
    }
  }
  SetChecked(before_[0].box, sep.beforeByte1On);
  ShowByte(before_[0].edit, sep.beforeByte1);
  SetChecked(before_[1].box, sep.beforeByte2On);
  ShowByte(before_[1].edit, sep.beforeByte2);
  for (int slot = 0; slot < 2; ++slot) {
    const lorvex::AddPortEvent& ev = s.Event(slot);
    EventControls& e = events_[static_cast<std::size_t>(slot)];
    SetText(e.text, FromCp1251(ev.text));
    SetText(e.baud, QString::number(ev.baudRate));
    SetChecked(e.setBaud, ev.setBaudRate);
    SetChecked(e.closePort, ev.closePort);
    SetChecked(e.expand, ev.expandWindow);
    SetChecked(e.highlight, ev.highlight);
    PaintSwatch(e.colour, ev.colour);
  }
  // The arrows are enabled only where the binding has a set to move to.
  prevSet_->setEnabled(binding_.CanGoBack(port_));
  nextSet_->setEnabled(binding_.CanGoForward(port_));
  loading_ = false;
  // PaintRules runs after loading_ is cleared and colours the rule fields from the set just
  // loaded.
  PaintRules();
}

// Loads only the stored line settings into the line widgets; the port name is left as the user
// typed it. dataBits maps to an index by subtracting 5, so 8 bits selects index 3, the item "8".
void AddPortGroup::LoadLineFromCore() {
  loading_ = true;
  const lorvex::LineSettings line = binding_.StoredLine(port_);
  baud_->setEditText(QString::number(line.baudRate));
  bits_->setCurrentIndex(line.dataBits - 5);
  parity_->setCurrentIndex(static_cast<int>(line.parity));
  stopBits_->setCurrentIndex(static_cast<int>(line.stopBits));
  handshake_->setCurrentIndex(static_cast<int>(line.handshake));
  loading_ = false;
}

void AddPortGroup::PaintRules() {
  // Colours come from the stored set rather than the boxes, which is why every rule handler stores
  // its change before calling this.
  const lorvex::SeparationSettings& sep = binding_.Current(port_).separation;
  PaintField(pauseEdit_, RuleColour(sep.pauseOn));
  PaintField(countEdit_, RuleColour(sep.byteCountOn));
  const bool ends[4] = {sep.lineEnd0A, sep.lineEnd0D, sep.lineEnd00, sep.lineEnd0D0A};
  for (std::size_t i = 0; i < 4; ++i) PaintField(lineEnds_[i], RuleColour(ends[i]));
  for (std::size_t rule = 0; rule < after_.size(); ++rule) {
    for (HexByteEdit* edit : after_[rule].edits) PaintField(edit, RuleColour(sep.after[rule].on));
  }
  PaintField(before_[0].edit, RuleColour(sep.beforeByte1On));
  PaintField(before_[1].edit, RuleColour(sep.beforeByte2On));
}

void AddPortGroup::Scan() {
  // The typed text is read before clear() and put back afterwards, with signals blocked
  // throughout.
  const QString typed = portName_->currentText();
  const std::vector<std::string> names = lorvex::PortListChoices();
  const QSignalBlocker block(portName_);
  portName_->clear();
  for (const std::string& name : names) portName_->addItem(FromPath(name));
  // A name the user typed stays; a fresh window starts without a choice.
  portName_->setEditText(typed);
}

// Text the core can't use as a baud rate marks the box red and falls back to kFallbackBaudRate.
// Data bits are index + 5, so index 3 gives 8.
lorvex::LineSettings AddPortGroup::LineFromControls() {
  lorvex::LineSettings line;
  const QString baud = baud_->currentText();
  if (lorvex::IsUsableBaudText(ToCp1251(baud))) {
    line.baudRate = baud.toUInt();
  } else {
    PaintField(baud_, kRed);
    line.baudRate = lorvex::MainPortConnection::kFallbackBaudRate;
  }
  line.dataBits = static_cast<uint8_t>(5 + bits_->currentIndex());
  line.parity = lorvex::ParityFromIndex(parity_->currentIndex());
  line.stopBits = lorvex::StopBitsFromIndex(stopBits_->currentIndex());
  line.handshake = lorvex::HandshakeFromIndex(handshake_->currentIndex());
  return line;
}

// One button toggles: an open port is closed; a closed one is opened from the typed name and the
// current line widgets.
void AddPortGroup::ConnectClick() {
  if (aport_.IsOpen()) {
    aport_.Close();
    ShowLineState();
    return;
  }
  const QString name = portName_->currentText();
  if (name.isEmpty()) {
    terminal_.prompt().ShowMessage("Choose your port!");
    return;
  }
  // OpenPort gets the device path derived from the typed name; a failure goes to the event log
  // with the port's display name and a short message to the user.
  const lorvex::Error e = binding_.OpenPort(
      port_, lorvex::DevicePathOfPortName(ToPath(name)), LineFromControls());
  if (e.failed()) {
    Report(aport_.DisplayName() + ": " + e.message);
    terminal_.prompt().ShowMessage("Port open error!");
  }
  ShowLineState();
}

// Paints the controls after an open or a close, and tells the main window.
void AddPortGroup::ShowLineState() {
  const bool open = aport_.IsOpen();
  for (QWidget* w : std::initializer_list<QWidget*>{portName_, baud_, bits_, parity_, stopBits_,
                                                    handshake_, scan_}) {
    w->setEnabled(!open);
  }
  PaintField(portName_, open ? kLime : QColor());
  connect_->setText(open ? "Disconnect" : "Connect");
  // Controls are enabled and painted on every call, but the state signal and Refresh happen only
  // when the open state differs from shownOpen_.
  if (open == shownOpen_) return;
  shownOpen_ = open;
  emit portStateChanged(port_, open, open ? portName_->currentText() : QString());
  Refresh();
}

// The port is closed before any active recording is stopped; stop errors go only to the event log.
void AddPortGroup::CloseForWindow() {
  aport_.Close();
  ShowLineState();
  if (aport_.TextFileOn()) {
    if (const lorvex::Error e = aport_.StopTextFile(); e.failed()) Report(e.message);
  }
  if (aport_.BinFileOn()) {
    if (const lorvex::Error e = aport_.StopBinFile(); e.failed()) Report(e.message);
  }
  Refresh();
}

void AddPortGroup::Refresh() {
  // A port the core closed by itself (event "Close port").
  if (aport_.IsOpen() != shownOpen_) ShowLineState();
  // A hidden window still ticks the ports, but has nothing to show.
  if (!isVisible()) return;
  // While open, the box shows the line's actual rate; signals are blocked so the handler that
  // clears the red mark doesn't run.
  if (aport_.IsOpen()) {
    const uint32_t rate = aport_.Line().baudRate;
    if (baud_->currentText() != QString::number(rate)) {
      const QSignalBlocker block(baud_);
      baud_->setEditText(QString::number(rate));
    }
  }
  const lorvex::TrafficCounters& c = aport_.counters();
  SetLabel(received_, Number(c.Received));
  SetLabel(output_, Number(c.Output));
  const uint64_t lost = aport_.Lost();
  SetLabel(lost_, Number(lost));
  Repaint(lost_, lost > 0 ? kYellow : QColor());
  // The clock label is redrawn on each visible refresh in the system's long time format.
  SetLabel(time_, QTime::currentTime().toString(QLocale::system().timeFormat(QLocale::LongFormat)));
  SetChecked(textFile_, aport_.TextFileOn());
  SetChecked(binFile_, aport_.BinFileOn());
  // A file that is no longer recording loses its path tooltip.
  if (!aport_.TextFileOn()) textFile_->setToolTip(QString());
  if (!aport_.BinFileOn()) binFile_->setToolTip(QString());
  for (int slot = 0; slot < 2; ++slot) {
    const uint32_t matches = aport_.EventMatches(slot);
    EventControls& e = events_[static_cast<std::size_t>(slot)];
    SetLabel(e.count, Number(matches));
    // An event group turns yellow once its event has matched at least once.
    Repaint(e.group, matches > 0 ? kYellow : QColor());
  }
}

// Refresh follows so the newly shown event counters are current.
void AddPortGroup::ShowEvents(bool on) {
  eventArea_->setVisible(on);
  Refresh();
}

QString AddPortGroup::Folder() const {
  return dialogs_.Folder();
}

void AddPortGroup::Report(const std::string& message) {
  terminal_.events().WriteLogEvent(message, terminal_.clock().Now());
}

// On: a file and a recording method are asked for, and cancelling either leaves recording off.
// Off: recording stops, then a log file may be chosen for viewing. Either way the box is finally
// set from the port's real state, not from the click.
void AddPortGroup::TextFileClick(bool on) {
  if (on) {
    QString path;
    if (const auto rec =
            dialogs_.ChooseRecording(terminal_.prompt(), "Select a file to record the log")) {
      path = rec->path;
      if (const lorvex::Error e = aport_.StartTextFile(ToPath(path), rec->mode); e.failed()) {
        Report(e.message);
        terminal_.prompt().ShowMessage(e.message);
      }
    }
    textFile_->setToolTip(aport_.TextFileOn() ? path : QString());
  } else if (aport_.TextFileOn()) {
    if (const lorvex::Error e = aport_.StopTextFile(); e.failed()) Report(e.message);
    const QString view = dialogs_.chooseFile("Select a file to view the log", Folder());
    if (!view.isEmpty()) dialogs_.viewFile(view);
  }
  SetChecked(textFile_, aport_.TextFileOn());
}

// Same flow as TextFileClick, without offering to view a file after stopping.
void AddPortGroup::BinFileClick(bool on) {
  if (on) {
    QString path;
    if (const auto rec = dialogs_.ChooseRecording(terminal_.prompt(), "Select a file to record")) {
      path = rec->path;
      if (const lorvex::Error e = aport_.StartBinFile(ToPath(path), rec->mode); e.failed()) {
        Report(e.message);
        terminal_.prompt().ShowMessage(e.message);
      }
    }
    binFile_->setToolTip(aport_.BinFileOn() ? path : QString());
  } else if (aport_.BinFileOn()) {
    if (const lorvex::Error e = aport_.StopBinFile(); e.failed()) Report(e.message);
  }
  SetChecked(binFile_, aport_.BinFileOn());
}

void AddPortGroup::ViewFileClick() {
  const QString view = dialogs_.chooseFile("Select a file to view the log", Folder());
  if (!view.isEmpty()) dialogs_.viewFile(view);
}

// The chooser starts from the colour in a copy of the current set, since field needs a set to
// point into; an invalid result means cancel, and nothing changes. The chosen colour is stored
// through Edit as BGR and shown on the swatch.
void AddPortGroup::ColourClick(QLabel* swatch,
                               const std::function<uint32_t&(lorvex::AddPortSet&)>& field) {
  Set copy = binding_.Current(port_);
  const QColor chosen = dialogs_.chooseColour(FromBgr(field(copy)));
  if (!chosen.isValid()) return;
  const uint32_t bgr = ToBgr(chosen);
  Edit([&field, bgr](Set& s) { field(s) = bgr; });
  PaintSwatch(swatch, bgr);
}

// The list is rebuilt from the binding's set names on each opening and takes focus, so the
// focus-out filter can close it.
void AddPortGroup::ShowSetList() {
  setList_->clear();
  for (const std::string& name : binding_.SetNames(port_)) setList_->addItem(FromCp1251(name));
  setList_->show();
  setList_->setFocus();
  setList_->setCurrentRow(0);
}

// List rows count from 0 but SelectSet gets row + 1, so row 0 selects set 1.
void AddPortGroup::PickSet(int row) {
  binding_.SelectSet(port_, row + 1);
  setList_->hide();
  LoadFromCore();
}

// Focus leaving the set list hides it. A press on a colour swatch opens its chooser and is
// consumed; a press on an event text clears its tooltip. Every other event goes on to QGroupBox.
bool AddPortGroup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == setList_ && event->type() == QEvent::FocusOut) {
    setList_->hide();
  } else if (event->type() == QEvent::MouseButtonPress) {
    if (watched == colour_) {
      ColourClick(colour_, [](Set& s) -> uint32_t& { return s.colour; });
      return true;
    }
    for (int slot = 0; slot < 2; ++slot) {
      EventControls& e = events_[static_cast<std::size_t>(slot)];
      if (watched == e.colour) {
        ColourClick(e.colour, [slot](Set& s) -> uint32_t& { return s.Event(slot).colour; });
        return true;
      }
      if (watched == e.text) e.text->setToolTip(QString());
    }
  }
  return QGroupBox::eventFilter(watched, event);
}

// Without a logFolder callback the folder is empty.
QString AddPortDialogs::Folder() const {
  return FromPath(logFolder ? logFolder() : std::string());
}

// Returns no value if the file dialog is cancelled or no recording method is chosen; otherwise the
// chosen path with its open mode.
std::optional<AddPortDialogs::Recording> AddPortDialogs::ChooseRecording(
    lorvex::Prompt& prompt, const QString& title) const {
  const QString path = chooseFile(title, Folder());
  if (path.isEmpty()) return std::nullopt;
  const auto mode = lorvex::RecordingOpenMode(
      lorvex::AskRecordingMethod(prompt, ToPath(QFileInfo(path).fileName())));
  if (!mode) return std::nullopt;
  return Recording{path, *mode};
}

// Wires the callbacks to the standard Qt file and colour dialogs, owned by owner. The viewer and
// folder callbacks hold terminal by reference, so it must outlive the returned value.
AddPortDialogs AddPortDialogs::Standard(QWidget* owner, lorvex::MainTerminal& terminal) {
  AddPortDialogs d;
  d.chooseFile = [owner](const QString& title, const QString& folder) {
    return QFileDialog::getOpenFileName(owner, title, folder);
  };
  d.chooseColour = [owner](const QColor& initial) { return QColorDialog::getColor(initial, owner); };
  d.viewFile = [&terminal](const QString& path) {
    (void)OpenInViewer(ToPath(path), terminal.prompt());  // a failure has been shown
  };
  d.logFolder = [&terminal] { return terminal.recording().ProgramDir(); };
  return d;
}

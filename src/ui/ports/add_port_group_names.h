/*
 * Tables of object names for every control of one additional port's group, so that AddPortGroup,
 * which takes an AddPortGroupNames, builds either port from the same code when handed
 * kAddPort1Names or kAddPort2Names. Each field is a pointer to a string literal, so the tables and
 * anything copied from them stay valid for the whole run. Nothing here holds state: the structs
 * only carry names, and the builder looks them up.
 */
#pragma once
// The object names of the controls of one port's group in the window "Add
// ports [1..2]", so that A1 and A2 are built by one code path. Controls the
// stored layout names keep those names; the others carry the port's digit.

#include <array>

// The fields are filled by position in the tables below, so reordering them (say, swapping
// highlight and expand) silently gives each control the other's name without any compile error.
struct AddPortEventNames {
  const char* text;       // the watched string
  const char* baud;       // the "Set baudrate" rate
  const char* setBaud;    // "Set baudrate"
  const char* closePort;  // "Close port"
  const char* highlight;  // "Highlight in color"
  const char* expand;     // "Expand window"
  const char* colour;     // the highlight colour swatch
  // group names the frame around one watcher's controls, and count names the label that shows how
  // often it fired.
  const char* group;
  const char* count;
};

// The nested std::array members are aggregates, so each brace list below fills them in index
// order, and those indices are the ones the builder uses.
struct AddPortGroupNames {
  const char* group;
  // The title shown on the group box, "PORT 1" or "PORT 2".
  const char* caption;
  // Line settings.
  const char* portName;
  const char* baud;
  const char* bits;
  const char* parity;
  const char* stopBits;
  const char* handshake;
  const char* scan;
  const char* connect;
  // Prefix, display, receivers.
  const char* portPrefix;
  const char* timePrefix;
  const char* countPrefix;
  const char* dirPrefix;
  const char* mainLog;
  const char* secondLog;
  const char* parsers;
  const char* forward;
  const char* forwardCaption;  // the other port: "Additional port 2" / "... 1"
  const char* clearOnClose;
  const char* fastRead;
  const char* displayMode;
  const char* colour;
  const char* textFile;
  const char* binFile;
  const char* viewFile;
  // Sets.
  const char* setName;
  const char* prevSet;
  const char* nextSet;
  const char* setListButton;
  const char* setList;
  // Cutting rules: $0A, $0D, $00, $0D+$0A.
  const char* separationGroup;
  // Four names in a fixed order that matches the four boxes AddPortGroup keeps for line endings,
  // so entry 3 is always the $0D+$0A box.
  std::array<const char*, 4> lineEnds;
  const char* pauseOn;
  const char* pauseEdit;
  const char* pauseUpDown;
  const char* countOn;
  const char* countEdit;
  const char* countUpDown;
  // In the order of SeparationSettings::AfterRule; unused edits are null.
  std::array<const char*, 8> afterBoxes;
  // Row i holds up to four byte edits for after-rule i, padded with nullptr. For example, row 3 is
  // one name and three nulls, so a builder must skip null entries rather than look them up.
  std::array<std::array<const char*, 4>, 8> afterEdits;
  // The rule tried first, then the second.
  std::array<const char*, 2> beforeBoxes;
  // Paired by index with beforeBoxes: entry 0 of each belongs to the rule tried first, entry 1 to
  // the second.
  std::array<const char*, 2> beforeEdits;
  // Events.
  const char* eventArea;
  // Two watchers per port, matching the two EventControls that AddPortGroup keeps.
  std::array<AddPortEventNames, 2> events;
  // Counters.
  const char* received;
  const char* output;
  const char* lost;
  const char* time;
  const char* resetCounters;
  // The button and its caption for requesting this port's log, "Port 1 log" or "Port 2 log".
  const char* portLog;
  const char* portLogCaption;
};

// Port 1's table. Designated initialisers must follow AddPortGroupNames' declaration order, so a
// new field goes in the same place here and in kAddPort2Names. Being inline const, it is one
// object across every file that includes this header.
inline const AddPortGroupNames kAddPort1Names{
    .group = "grpPort1",
    .caption = "PORT 1",
    .portName = "cbbPortName1",
    .baud = "cbbBaud1",
    .bits = "cbbBits1",
    .parity = "cbbParity1",
    .stopBits = "cbbStopBits1",
    .handshake = "cbbHandshake1",
    .scan = "BtScan1",
    .connect = "BtConnect1",
    .portPrefix = "chk3",
    .timePrefix = "chk1",
    .countPrefix = "chk2",
    .dirPrefix = "ChDir0",
    .mainLog = "ChSendMainLog0",
    .secondLog = "ChSecondWindow0",
    .parsers = "ChSendParser0",
    .forward = "ChSendAddPort0",
    .forwardCaption = "Additional port 2",
    .clearOnClose = "ChClrBuf0",
    .fastRead = "ChFastRead1",
    .displayMode = "cbb7",
    .colour = "req5",
    .textFile = "ChTextFile1",
    .binFile = "ChBinFile1",
    .viewFile = "BtViewFile1",
    .setName = "Edt24",
    .prevSet = "BtPrevSet1",
    .nextSet = "BtNextSet1",
    .setListButton = "BtSetList1",
    .setList = "lstSets1",
    .separationGroup = "grpLineSeparator1",
    .lineEnds = {"chkChSep0A", "chkChSep0D", "chkChSep00", "chkChSep0D0A"},
    .pauseOn = "chkChSepTime",
    .pauseEdit = "edtEdtPauseRx",
    .pauseUpDown = "ud1",
    .countOn = "chkChSepCnt",
    .countEdit = "edtEdtCntSep",
    .countUpDown = "ud2",
    .afterBoxes = {"chk7", "chk8", "chk9", "chkChSepSymbol", "chk11", "chk12", "chk13", "chk10"},
    .afterEdits = {{{"edt100", "edt101", "edt102", "edt103"},
                    {"edt2", "edt99", "edt104", nullptr},
                    {"edt105", "edt106", nullptr, nullptr},
                    {"edtEdtSymAdd", nullptr, nullptr, nullptr},
                    {"edt107", "edt108", "edt109", "edt110"},
                    {"edt111", "edt112", "edt113", nullptr},
                    {"edt114", "edt115", nullptr, nullptr},
                    {"edtEdt98", nullptr, nullptr, nullptr}}},
    .beforeBoxes = {"chkChCBBefByte2", "chkChCBBefByte1"},
    .beforeEdits = {"edtEdtBefSym2", "edtEdtBefSym1"},
    .eventArea = "pnlEvents1",
    .events = {{{"Edt26", "Edt27", "ChChangeBR", "ChClosePort", "ChSetColor", "ChExpandWindow",
                 "req10", "grpEvent1Port1", "lblEventCount1Port1"},
                {"Edt28", "Edt29", "CheckBox8", "CheckBox9", "CheckBox11", "CheckBox10", "req11",
                 "grpEvent2Port1", "lblEventCount2Port1"}}},
    .received = "lblReceived1",
    .output = "lblOutput1",
    .lost = "lblLost1",
    .time = "lblTime1",
    .resetCounters = "BtResBuffer1",
    .portLog = "BtPortLog1",
    .portLogCaption = "Port 1 log",
};

// Port 2's table, the mirror of kAddPort1Names: its forwardCaption names port 1, and several of
// its controls use plain numbered names instead of the descriptive ones port 1 has.
inline const AddPortGroupNames kAddPort2Names{
    .group = "grpPort2",
    .caption = "PORT 2",
    .portName = "cbbPortName2",
    .baud = "cbbBaud2",
    .bits = "cbbBits2",
    .parity = "cbbParity2",
    .stopBits = "cbbStopBits2",
    .handshake = "cbb13",
    .scan = "BtScan2",
    .connect = "BtConnect2",
    .portPrefix = "CheckBox1",
    .timePrefix = "CheckBox2",
    .countPrefix = "CheckBox3",
    .dirPrefix = "ChDir1",
    .mainLog = "ChSendMainLog1",
    .secondLog = "ChSecondWindow1",
    .parsers = "ChSendParser1",
    .forward = "ChSendAddPort1",
    .forwardCaption = "Additional port 1",
    .clearOnClose = "ChClrBuf1",
    .fastRead = "ChFastRead2",
    .displayMode = "cbb14",
    .colour = "req2",
    .textFile = "ChTextFile2",
    .binFile = "ChBinFile2",
    .viewFile = "BtViewFile2",
    .setName = "Edt25",
    .prevSet = "Bt4",
    .nextSet = "Bt5",
    .setListButton = "Bt9",
    .setList = "lst2",
    .separationGroup = "grpLineSeparator2",
    .lineEnds = {"chk16", "chk17", "chk15", "chk14"},
    .pauseOn = "chk18",
    .pauseEdit = "edt1",
    .pauseUpDown = "ud3",
    .countOn = "chk19",
    .countEdit = "edt3",
    .countUpDown = "ud4",
    .afterBoxes = {"chk20", "chk21", "chk22", "chk23", "chk25", "chk26", "chk27", "chk24"},
    .afterEdits = {{{"edt4", "edt5", "edt6", "edt7"},
                    {"edt8", "edt9", "edt10", nullptr},
                    {"edt11", "edt12", nullptr, nullptr},
                    {"edt13", nullptr, nullptr, nullptr},
                    {"edt15", "edt16", "edt17", "edt18"},
                    {"edt19", "edt20", "edt21", nullptr},
                    {"edt22", "edt23", nullptr, nullptr},
                    {"edt14", nullptr, nullptr, nullptr}}},
    .beforeBoxes = {"chkChCBBefByte21", "chkChCBBefByte11"},
    .beforeEdits = {"edtEdtBefSym21", "edtEdtBefSym11"},
    .eventArea = "pnlEvents2",
    .events = {{{"Edt30", "Edt31", "CheckBox12", "CheckBox13", "CheckBox15", "CheckBox14",
                 "req12", "grpEvent1Port2", "lblEventCount1Port2"},
                {"Edt32", "Edt33", "CheckBox16", "CheckBox17", "CheckBox19", "CheckBox18",
                 "req13", "grpEvent2Port2", "lblEventCount2Port2"}}},
    .received = "lblReceived2",
    .output = "lblOutput2",
    .lost = "lblLost2",
    .time = "lblTime2",
    .resetCounters = "BtResBuffer2",
    .portLog = "BtPortLog2",
    .portLogCaption = "Port 2 log",
};

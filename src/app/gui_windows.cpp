/*
 * A fixed table of the windows a screenshot can be taken of, with lookups over it: one function
 * returns the whole table, one finds a row by either of its names, and one lists the class names
 * for messages.
 */
#include "app/gui_windows.h"

namespace {

// clang-format off
constexpr WindowRow kWindows[] = {
  {"TForm1",          "Form1",          ""},
  {"TFormFont",       "FormFont",       "BTFont"},
  {"TSettings",       "Settings",       "SettBt"},
  {"TDataSendLog",    "DataSendLog",    "CSLbt"},
  {"TFormAnsSensor",  "FormAnsSensor",  "BtAnsList"},
  {"TFormUtilites",   "FormUtilites",   "BtUtilites"},
  {"TfrmCustomTable", "frmCustomTable", "BtTableCustom"},
  {"TFormParser",     "FormParser",     "BtParser", true},
  {"TFormSettParser", "FormSettParser", "BtNum1"},
  {"TFormGraph",      "FormGraph",      "BtGraph1", true},
  {"TfrmBarChart",    "frmBarChart",    "BtChart1", true},
  {"TFormAddPorts",   "FormAddPorts",   "BtAddPorts"},
  {"TFormMultiPort",  "FormMultiPort",  "BtMultiPort"},
  {"TBruteForce",     "BruteForce",     "BrutForceBT"},
  {"TFormPacketsCNT", "FormPacketsCNT", "btnPacketStats"},
  {"TFormAsciiTable", "FormAsciiTable", "BtBTASCIITABLE"},
};
// clang-format on

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const WindowRow> ScreenshotWindows() { return kWindows; }

const WindowRow* FindScreenshotWindow(std::string_view name) {
  for (const WindowRow& row : kWindows) {
    // Either the class name or the object name matches, case-sensitively; the first matching row
    // in table order wins.
    if (row.name == name || row.objectName == name) return &row;
  }
  return nullptr;
}

std::string ScreenshotWindowNames() {
  std::string names;
  for (const WindowRow& row : kWindows) {
    if (!names.empty()) names += ", ";
    names += row.name;
  }
  return names;
}

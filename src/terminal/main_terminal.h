#pragma once
// The main window's state without the window: it owns the shared state of the
// main port (display tables, event log, traffic counters, the port's receiver
// with its FIFO, reader thread, separation and display settings and receive
// pump, the connection, the main log) and offers the timer ticks that the
// window's QTimers, the command-line program and the tests call.

#include <cstdint>
#include <functional>
#include <string>

#include "cmdlist/command_list_sender.h"
#include "core/clock.h"
#include "core/display_tables.h"
#include "core/event_log.h"
#include "core/prompt.h"
#include "core/random_source.h"
#include "core/traffic_counters.h"
#include "emulator/answer_emulator.h"
#include "emulator/answer_sender.h"
#include "emulator/emulator_editor.h"
#include "emulator/emulator_files.h"
#include "logfiles/event_file.h"
#include "logfiles/log_recording.h"
#include "packettools/packet_counter.h"
#include "ports/additional_ports.h"
#include "ports/port_hub.h"
#include "ports/main_port_connection.h"
#include "receive/display_settings.h"
#include "receive/log_window_settings.h"
#include "receive/main_log.h"
#include "receive/port_receiver.h"
#include "receive/receive_fifo.h"
#include "receive/receive_pump.h"
#include "receive/separation_settings.h"
#include "send/file_send_now.h"
#include "send/send_pipeline.h"
#include "send/sending_modes.h"
#include "send/timed_file_sender.h"
#include "terminal/terminal_consumers.h"
#include "terminal/text_parser_outputs.h"
#include "tools/custom_table.h"

namespace lorvex {

// What the housekeeping tick leaves for the window to show.
struct HousekeepingView {
  int64_t logCharCount = 0;       // ctxt1
  std::string statusText;         // StaticText3
  bool statusYellow = false;      // StaticText3 painted clYellow
  std::string lostDataText;       // lblLostData
  LogColour logBackground = 0;    // both logs
  bool checkConnectEnabled = false;  // CheckConnect timer runs exactly while true
  std::string timeText;           // TextTime, the current time "hh:mm:ss"
  bool recordingStopped = false;  // the recording stopped since the last tick (StartLog, STLog)
  bool eventsFileClosed = false;  // "Events.txt" closed since the last tick (ChEventWriteInLog)
};

class MainTerminal {
 public:
  static constexpr int kRxTimerMs = 1;
  static constexpr int kHousekeepingMs = 100;
  static constexpr int kCheckConnectMs = 1000;
  static constexpr int kOperatingTimeMs = 30'000;
  static constexpr int kAutoConnectDelayMs = 10;
  static constexpr int kAutoResetFifoFirstMs = 1000;

  MainTerminal(const Clock& clock, Prompt& prompt);
  ~MainTerminal();
  MainTerminal(const MainTerminal&) = delete;
  MainTerminal& operator=(const MainTerminal&) = delete;

  const Clock& clock() const { return clock_; }
  Prompt& prompt() { return prompt_; }
  DisplayTables& tables() { return tables_; }
  EventLog& events() { return events_; }
  TrafficCounters& counters() { return counters_; }
  const TrafficCounters& counters() const { return counters_; }
  // The main port's receive path.
  PortReceiver& receiver() { return receiver_; }
  // A1 and A2: ticked by AdditionalPortsTick, closed at Shutdown.
  AdditionalPorts& additionalPorts() { return aPorts_; }
  void AdditionalPortsTick() { aPorts_.Tick(); }
  // B1..B16: ticked by HubTick, closed at Shutdown.
  PortHub& hub() { return hub_; }
  void HubTick() { hub_.Tick(); }
  ReceiveFifo& fifo() { return receiver_.fifo(); }
  SeparationSettings& separation() { return receiver_.separation(); }
  DisplaySettings& display() { return receiver_.display(); }
  LogWindowSettings& windowSettings() { return windowSettings_; }
  MainLog& log() { return log_; }
  MainPortConnection& connection() { return connection_; }
  ReceivePump& pump() { return receiver_.pump(); }
  LogRules& rules() { return rules_; }
  SendPipeline& send() { return send_; }
  // CBModeSend, the command file, "Periodic", "After answering", "Byte by byte".
  SendingModes& sendingModes() { return sendingModes_; }
  // The "Command List" window's lists, their file "AddCmd" and their sending;
  // "[sendcmdlist:]" starts a list here.
  CommandListSender& commandList() { return commandList_; }
  // "Send File..." (ticked by TimerSendFile) and "[sendfile:]" (ticked by
  // the receive tick).
  TimedFileSender& fileSender() { return fileSender_; }
  FileSendNow& fileSendNow() { return fileSendNow_; }
  LogRecording& recording() { return recording_; }
  EventsFile& eventsFile() { return eventsFile_; }
  // The answer emulator, the window's edits of its lists, and its files
  // "CfgEmul" and "CfgReplace" in the settings folder.
  AnswerEmulator& emulator() { return emulator_; }
  EmulatorEditor& emulatorEditor() { return emulatorEditor_; }
  // Start-up: reads or creates the emulator's files in folder.
  EmulatorFilesReport LoadEmulatorFiles(std::string folder);
  // Exit: writes them into the folder they were loaded from (nothing when
  // they never were).
  Error SaveEmulatorFiles() const;
  // The editor of the CUSTOM decoding table and its files "CfgCustom" and
  // "CfgCustomBuf"; it fills tables()' CUSTOM entries.
  CustomTableEditor& customTable() { return customTable_; }
  TimeStamp StartTime() const { return startTime_; }
  // The packet counter: every packet received or sent on any port passes
  // through it from the start; its window only shows and edits it.
  PacketCounter& packetCounter() { return packetCounter_; }

  // The HEX parser that the receive pump feeds while the "Parser HEX" switch
  // is on; its owner (the parser window, lorvex-cli --hex-parser) attaches it
  // and detaches it (null) before it goes.
  void SetHexParser(HexParser* parser) { consumers_.SetHexParser(parser); }
  void SetHexParserOn(bool on) { consumers_.SetHexParserOn(on); }
  bool HexParserOn() const { return consumers_.HexParserOn(); }

  // The TEXT parser, fed by the main port, the A ports and the hub ports
  // (those whose "Parsers" receiver is ticked) while the "Parser TEXT"
  // switch is on. Its "Main" lines go into the main log, its "Secondary"
  // lines into the second log; its window attaches outputs of its own.
  TextParser& textParser() { return textParser_; }
  void SetTextParserOn(bool on) { consumers_.SetTextParserOn(on); }
  bool TextParserOn() const { return consumers_.TextParserOn(); }

  // Also hands every main-log line to listener (null detaches it).
  void SetLogLineListener(TextLogSink* listener) { textLogFanout_.SetListener(listener); }

  // --- Timer ticks ---------------------------------------------------------
  // RxTimer, 1 ms: collects the reader's report, runs the receive pump and
  // the answer emulator's matching and sending, and the modem lines' tick.
  void ReceiveTick();
  // CustomFunctions, 100 ms.
  HousekeepingView HousekeepingTick();
  // CheckConnect, 1000 ms while AutoConnect is ticked.
  void PresenceCheckTick() { connection_.PresenceCheckTick(); }
  // tmrMinutes, 30 s: the operating time "dddd:hh:mm".
  std::string OperatingTimeText() const;
  // tmrAutoResetFIFO: empties the FIFO and returns the next interval,
  // 1000 + 0..199 ms.
  int AutoResetFifoTick();

  // --- Actions ---------------------------------------------------------------
  // BTConnect: connects or disconnects and keeps the pump's port name.
  void ToggleConnection();
  // The window's "Open port" dialog TOpenPortError (true: "Open port" was
  // pressed); unset, the prompt asks a yes/no question.
  void SetOpenPortDialog(std::function<bool()> dialog);
  // BTClrStat "R" of the packet statistics.
  void ResetStatistics() { rules_.ResetStatistics(&send_.statistics().packets); }
  // BTResetCnt "R".
  void ResetCounters() { ResetTrafficCounters(counters_); }
  // ResRingBuf "Reset FIFO buffer".
  void ResetFifo() { receiver_.Reset(); }
  // ChInv / Chchk2: byte actions on received (and later sent) bytes.
  void SetInvert(bool on) { receiver_.fifo().SetInvert(on); }
  void SetReverse(bool on) { receiver_.fifo().SetReverse(on); }
  // chkOutNonPrintASCII.
  void SetHideNonPrinting(bool on) { tables_.SetHideNonPrinting(on); }
  // Program exit: closes the port.
  void Shutdown();

 private:
  // The send pipeline's, the connection's and the pump's hooks into the
  // sending modes.
  void ConnectSendingModes();
  // "[sendfile:]" and the history rule of the timed file sending.
  void ConnectFileSending();
  // The send pipeline's sends to the additional ports.
  void ConnectAdditionalPorts();
  // The pump's and the send pipeline's packets to the packet counter.
  void ConnectPacketCounter();
  // A1, A2 or a hub port by its number; null for the main port.
  SidePort* SidePortOf(PortNumber port);

  const Clock& clock_;
  Prompt& prompt_;
  TimeStamp startTime_;
  DisplayTables tables_;
  EventLog events_;
  EventsFile eventsFile_;  // after the event log: detaches from it first
  TrafficCounters counters_;
  PacketCounter packetCounter_{clock_, events_};
  LogWindowSettings windowSettings_;
  MainLog log_;
  PortReceiver receiver_;  // before the connection, which starts and stops its reader
  LogRules rules_;
  LogRecording recording_;
  TextLogFanout textLogFanout_;
  TerminalConsumers consumers_;
  AdditionalPorts aPorts_;
  PortHub hub_;
  MainPortConnection connection_;
  SendPipeline send_;
  SendingModes sendingModes_;
  CommandListSender commandList_{clock_, send_, events_};
  TimedFileSender fileSender_{clock_, prompt_, events_, send_, rules_.alerts()};
  FileSendNow fileSendNow_{clock_, send_, counters_};
  uint32_t randomState_;
  MersenneRandomSource emulatorRandom_;
  PipelineAnswerSender emulatorSender_;
  AnswerEmulator emulator_;
  EmulatorEditor emulatorEditor_;
  EmulatorFiles emulatorFiles_;
  CustomTableEditor customTable_{tables_};
  TextParser textParser_{tables_};
  TextParserLogOutputs textParserOutputs_{log_, events_, clock_};
};

}  // namespace lorvex

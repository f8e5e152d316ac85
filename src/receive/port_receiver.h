#pragma once
// Everything one port needs to receive: the FIFO ring, the reader thread that
// fills it from the device, the rules that cut the stream into packets, the
// display settings, and the pump that takes, cuts and renders each packet and
// hands it on. The terminal owns one per port; the ports differ only in their
// sizes, their settings and the consumers their pump hands packets to.
//
// The reader runs on its own thread; everything else here runs on the thread
// that calls the ticks (the GUI thread), see ReceiveFifo and PortReader.

#include <cstdint>

#include "core/clock.h"
#include "core/display_tables.h"
#include "core/traffic_counters.h"
#include "platform/serial_device.h"
#include "receive/display_settings.h"
#include "receive/driver_read_report.h"
#include "receive/log_window_settings.h"
#include "receive/main_log.h"
#include "receive/port_reader.h"
#include "receive/receive_fifo.h"
#include "receive/receive_pump.h"
#include "receive/receiver_sizes.h"
#include "receive/separation_settings.h"

namespace lorvex {

// What a receiver shares with the rest of the terminal; all outlive it.
struct PortReceiverParts {
  TrafficCounters& counters;
  const DisplayTables& tables;
  const LogWindowSettings& windowSettings;  // the received colour
  MainLog& log;
  const Clock& clock;
};

class PortReceiver {
 public:
  // The big buffers (ring, stamp runs, read area, PacketBuffer) are reserved
  // here once; their pages are committed only as bytes reach them.
  PortReceiver(const ReceiverSizes& sizes, const PortReceiverParts& parts);
  PortReceiver(const PortReceiver&) = delete;
  PortReceiver& operator=(const PortReceiver&) = delete;

  const ReceiverSizes& Sizes() const { return sizes_; }
  ReceiveFifo& fifo() { return fifo_; }
  const ReceiveFifo& fifo() const { return fifo_; }
  // Edited in place by the port's controls and settings sets; read on every
  // tick, so a change takes effect at the next one.
  SeparationSettings& separation() { return separation_; }
  DisplaySettings& display() { return display_; }
  const DisplaySettings& display() const { return display_; }
  ReceivePump& pump() { return pump_; }
  const ReceivePump& pump() const { return pump_; }
  PortReader& reader() { return reader_; }

  // --- Reading (the port's connection) --------------------------------------
  // Starts the reader thread on the open device, which must stay open until
  // StopReading() has returned.
  void StartReading(SerialDevice& device) { reader_.Start(device); }
  void StopReading() { reader_.Stop(); }
  // The device hung up, returned end of file or failed with EIO.
  bool DeviceGone() const { return reader_.DeviceGone(); }
  // Empties the FIFO; what it held counts as lost.
  void Reset() { fifo_.Reset(); }

  // --- The receive tick -------------------------------------------------------
  // Collects the reader's report and runs the pump (the RxTimer tick).
  void ReceiveTick(bool portOpen) { pump_.ReceiveTick(reader_.TakeReadReport(), portOpen); }

 private:
  const ReceiverSizes sizes_;
  ReceiveFifo fifo_;
  SeparationSettings separation_;
  DisplaySettings display_;
  PortReader reader_;
  ReceivePump pump_;
};

}  // namespace lorvex

/*
 * Builds one port's receiver; the FIFO is declared before the reader and the pump, so it is built
 * before either takes it by reference.
 */
#include "receive/port_receiver.h"

namespace lorvex {

PortReceiver::PortReceiver(const ReceiverSizes& sizes, const PortReceiverParts& parts)
    : sizes_(sizes),
      fifo_(sizes),
      reader_(fifo_, parts.clock, sizes),
      pump_(ReceivePumpParts{fifo_, parts.counters, parts.tables, separation_, display_,
                             parts.windowSettings, parts.log, parts.clock},
            sizes) {}

}  // namespace lorvex

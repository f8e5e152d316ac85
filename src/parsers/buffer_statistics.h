#pragma once
// "Min", "Max", "Average" and "Max-Min" of the parser window: for every
// enabled parameter of the current list, over the entries of its plot buffer
// whose time lies inside the time window (start < t < stop). The result goes
// into the row's value cell and the operation's name into its time cell
// ("---" in both without an entry); the display then stops being live until
// "Current".

#include <cstdint>
#include <optional>
#include <string_view>

#include "parsers/buffer_time_window.h"
#include "parsers/hex_parser.h"
#include "parsers/plot_buffer.h"

namespace lorvex {

enum class BufferStatistic { kMin, kMax, kAverage, kMaxMin };

// "Min", "Max", "Average", "Max - Min": the time cell's text.
std::string_view StatisticName(BufferStatistic statistic);

// None when no entry lies inside the window. The average is the sum divided
// by the count, truncated towards zero; Max-Min saturates at the int64 range.
std::optional<int64_t> ComputeStatistic(const PlotBuffer& buffer, const BufferTimeWindow& window,
                                        BufferStatistic statistic);

// Every enabled parameter of the current list into its row; the display is
// frozen afterwards.
void ShowStatistic(HexParser& engine, const HexListSettings& list, const BufferTimeWindow& window,
                   BufferStatistic statistic);

}  // namespace lorvex

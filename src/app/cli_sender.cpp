/*
 * Queues commands and feeds them to the send pipeline one at a time. PollStandardInput reads
 * standard input without waiting and splits it at newlines, holding an unfinished line in
 * partialLine_ until more bytes or the end of input arrive. Queue stores each line in the 8-bit
 * code page. Tick, called repeatedly, sends the front command only while the pipeline is idle and
 * drops it after any outcome but kBusy.
 */
#include "app/cli_sender.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/code_page.h"
#include "send/command_line.h"

namespace lorvex::cli {

void CommandSender::Queue(const std::string& utf8Command) {
  queue_.push_back(Utf8ToCp1251(utf8Command));
}

void CommandSender::PollStandardInput() {
  while (!inputEnded_) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    // A zero timeout makes poll return at once; with nothing to read, the loop ends until the next
    // call.
    if (poll(&p, 1, 0) <= 0 || (p.revents & (POLLIN | POLLHUP)) == 0) {
      if ((p.revents & (POLLNVAL | POLLERR)) != 0) inputEnded_ = true;
      return;
    }
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    // End of file or a read error: a last line without a newline is still queued.
    if (n <= 0) {
      inputEnded_ = true;
      if (!partialLine_.empty()) Queue(partialLine_);
      partialLine_.clear();
      return;
    }
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] == '\n') {
        // A trailing CR is dropped, so "ping\r\n" queues the same "ping" as "ping\n" does.
        if (!partialLine_.empty() && partialLine_.back() == '\r') partialLine_.pop_back();
        Queue(partialLine_);
        partialLine_.clear();
      } else {
        partialLine_.push_back(buf[i]);
      }
    }
  }
}

void CommandSender::Tick() {
  if (queue_.empty() || terminal_.send().IsSending()) return;
  SendingModes& modes = terminal_.sendingModes();
  if (queue_.front().empty() && modes.ByteByByteModeActive()) {
    // Ctrl+Enter on the command line: one item of it goes out.
    CommandPanelTexts& panel = modes.panel();
    panel.commandLine =
        SendLineAndKeep(terminal_.send(), panel.commandLine, panel.suffix, panel.sendMode);
    queue_.pop_front();
    return;
  }
  const SendOutcome outcome =
      terminal_.send().SendPortData(queue_.front(), suffix_, mode_, true);
  if (outcome == SendOutcome::kBusy) return;  // tried again at the next tick
  if (outcome == SendOutcome::kPortClosed || outcome == SendOutcome::kErrorPacket) {
    std::fprintf(stderr, "lorvex-cli: %s\"%s\" was not sent\n",
                 outcome == SendOutcome::kPortClosed ? "the port is closed; " : "",
                 Cp1251ToUtf8(queue_.front()).c_str());
    ++notSent_;
  }
  queue_.pop_front();
}

}  // namespace lorvex::cli

#pragma once
// Shows a log or data file to the user with the desktop's own viewer for its
// type. Where the desktop has none, the user is told so through the prompt.

#include <string>

#include "core/prompt.h"

// path is in the file system's bytes. Returns false when no viewer could be
// started (the message has then been shown).
bool OpenInViewer(const std::string& path, lorvex::Prompt& prompt);

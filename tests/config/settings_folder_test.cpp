/*
 * Checks the settings folder precedence by adding one source at a time: the home folder's .config,
 * then XDG config home, a writable program folder, the environment and finally the command line,
 * each overriding all before it.
 */
#include "config/settings_folder.h"

#include <gtest/gtest.h>

namespace lorvex {
namespace {

TEST(SettingsFolder, ChoosesInOrderOfPrecedence) {
  SettingsFolderInputs in;
  in.programDir = "/opt/lorvex";
  in.home = "/home/u";
  EXPECT_EQ(ResolveSettingsFolder(in), "/home/u/.config/lorvex");
  in.xdgConfigHome = "/xdg";
  EXPECT_EQ(ResolveSettingsFolder(in), "/xdg/lorvex");
  in.programDirWritable = true;
  EXPECT_EQ(ResolveSettingsFolder(in), "/opt/lorvex");
  in.environmentDir = "/env";
  EXPECT_EQ(ResolveSettingsFolder(in), "/env");
  in.commandLineDir = "/cli";
  EXPECT_EQ(ResolveSettingsFolder(in), "/cli");
}

}  // namespace
}  // namespace lorvex

// The link of a demo device that runs alone: made where nothing is, replacing
// only a link an earlier demo device left behind, removed only while it is
// still ours.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "demo/demo_port_link.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

namespace fs = std::filesystem;

TEST(DemoPortLink, ReplacesOnlyLinksLeftByAnEarlierDemoDevice) {
  test::TempDir dir;
  test::PtyPair live;  // a pty that exists: somebody else's
  const std::string ours = "/dev/pts/1999999";  // the new device's, as far as the link goes
  struct Case {
    const char* name;
    void (*make)(const std::string& path, const std::string& live);
    bool taken;
  };
  const Case cases[] = {
      {"nothing there", [](const std::string&, const std::string&) {}, true},
      {"link to a pty that is gone",
       [](const std::string& p, const std::string&) { fs::create_symlink("/dev/pts/1999998", p); },
       true},
      {"link to our own pty", [](const std::string& p, const std::string&) {
         fs::create_symlink("/dev/pts/1999999", p);
       }, true},
      {"link to a live pty",
       [](const std::string& p, const std::string& l) { fs::create_symlink(l, p); }, false},
      {"link elsewhere that is gone",
       [](const std::string& p, const std::string&) { fs::create_symlink("/tmp/gone-x", p); },
       false},
      {"regular file", [](const std::string& p, const std::string&) { std::ofstream(p) << "x"; },
       false},
      {"folder", [](const std::string& p, const std::string&) { fs::create_directory(p); }, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("port" + std::to_string(++n));
    c.make(path, live.SlavePath());
    const Error e = LinkDemoPort(path, ours);
    EXPECT_EQ(!e.failed(), c.taken) << e.message;
    if (c.taken) {
      EXPECT_EQ(fs::read_symlink(path), ours);
      UnlinkDemoPort(path, ours);
      EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    } else {
      EXPECT_EQ(e.code, ErrorCode::kUsage);
      EXPECT_TRUE(fs::exists(fs::symlink_status(path)));
    }
  }
  // Something that took the link's place meanwhile stays.
  const std::string path = dir.File("replaced");
  ASSERT_FALSE(LinkDemoPort(path, ours).failed());
  fs::remove(path);
  fs::create_symlink(live.SlavePath(), path);
  UnlinkDemoPort(path, ours);
  EXPECT_TRUE(fs::is_symlink(path));
}

}  // namespace
}  // namespace lorvex

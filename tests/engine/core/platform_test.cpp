// Preferences, the device clock, randomness and device helpers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// Checks the small platform services one at a time: saved preferences, a clock set by hand, seeded
// random streams, locale and link helpers, and UTF-8 decoding. The preferences tests share a
// fixture that gives each test its own folder and removes it afterwards; they read results back
// through a fresh instance or from a file written by hand. The other tests need no files. The
// random tests compare sequences taken from copies, and the link test swaps in its own opener and
// listens to the log, so nothing is really opened.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep tests that run at the same time out of each
    // other's folder.
    dir = fs::temp_directory_path() / ("qm_prefs_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    path = (dir / "prefs.txt").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string path;
};

TEST_F(PreferencesTest, SecondInstanceReadsWhatTheFirstSaved) {
  {
    // The block ends this instance before the next one opens the path, so the values read below
    // can only come from the file.
    Preferences prefs(path);
    prefs.SetInt("Terms", 1);
    prefs.SetFloat("Volume", 0.25f);
    // A newline, a tab and a backslash would break a file of tab-separated lines unless they are
    // escaped on saving and restored on loading.
    prefs.SetString("CloudSaveTime", "line one\nline\ttwo \\ end");
    ASSERT_TRUE(prefs.Save());
  }
  Preferences again(path);
  EXPECT_EQ(again.GetInt("Terms"), 1);
  // 0.25 has an exact binary form, so comparing for equality is fair here.
  EXPECT_EQ(again.GetFloat("Volume"), 0.25f);
  EXPECT_EQ(again.GetString("CloudSaveTime"), "line one\nline\ttwo \\ end");
}

TEST_F(PreferencesTest, DefaultsForMissingAndWrongTypedKeys) {
  Preferences prefs(path);
  prefs.SetString("Name", "abc");
  EXPECT_EQ(prefs.GetInt("Missing", 7), 7);
  // The key exists but holds a string, so the caller's default comes back, just as for a missing
  // key.
  EXPECT_EQ(prefs.GetInt("Name", 3), 3);
  EXPECT_EQ(prefs.GetFloat("Name", 1.5f), 1.5f);
  prefs.SetInt("Count", 2);
  EXPECT_EQ(prefs.GetString("Count", "none"), "none");
  prefs.DeleteAll();
  ASSERT_TRUE(prefs.Save());
  // A new instance reads the path again, which shows that the deletion reached the file and not
  // just the memory of prefs.
  EXPECT_FALSE(Preferences(path).HasKey("Count"));
}

TEST_F(PreferencesTest, DamagedFileKeepsWhatSurvives) {
  {
    std::ofstream out(path, std::ios::binary);
    // Good entries stand first and last, with five kinds of damage between them: no tabs, a bad
    // number, an unknown type letter, a bad escape and raw bytes. Reading AlsoGood therefore
    // proves that the loader went past every damaged line, and that the last line needs no
    // newline.
    out << "i\tGood\t5\n"
        << "garbage without tabs\n"
        << "i\tBadInt\tnot-a-number\n"
        << "x\tUnknownType\t1\n"
        << "s\tBroken\\q\tescape\n"
        << std::string("\0\xff\xfe", 3) << "\n"
        << "s\tAlsoGood\thello";  // no final newline
  }
  Log::SetEcho(false);
  Preferences prefs(path);
  Log::SetEcho(true);
  EXPECT_EQ(prefs.GetInt("Good"), 5);
  EXPECT_EQ(prefs.GetString("AlsoGood"), "hello");
  EXPECT_FALSE(prefs.HasKey("BadInt"));
  EXPECT_FALSE(prefs.HasKey("UnknownType"));
}

TEST(DeviceClockTest, MovesAcrossMidnightOnlyWhenTold) {
  using namespace std::chrono;
  DeviceClock clock;
  // The clock stands at 23:59:30 UTC. With the nine-hour offset set next, local time is 08:59:30
  // on the following day.
  clock.Set(sys_days{year{2027} / 3 / 14} + hours{23} + minutes{59} + seconds{30});
  clock.SetLocalOffset(hours{9});
  auto dayOf = [](DeviceClock::TimePoint t) { return floor<days>(t); };
  auto before = dayOf(clock.UtcNow());
  EXPECT_EQ(dayOf(clock.LocalNow()), before + days{1}) << "local time is already past midnight";
  // Sixty seconds would carry 23:59:30 over midnight to 00:00:30, so an unchanged day shows that
  // the frame was not counted.
  clock.OnFrame(60.0);  // a manual clock ignores frames unless it follows them
  EXPECT_EQ(dayOf(clock.UtcNow()), before);
  // 23:59:30 plus 45 seconds is 00:00:15 on the next day.
  clock.Advance(seconds{45});
  EXPECT_EQ(dayOf(clock.UtcNow()), before + days{1});
  clock.SetFollowFrames(true);
  auto t0 = clock.UtcNow();
  clock.OnFrame(0.5);
  EXPECT_EQ(duration_cast<milliseconds>(clock.UtcNow() - t0).count(), 500);
}

TEST(RandomTest, SeedReproducesAndRangesHoldTheirEnds) {
  // Two generators with one seed must agree draw for draw, not just on the first number.
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextU64(), b.NextU64());
  Random r(7);
  std::set<int> seen;
  // Integer ranges leave out their upper end, so Range(3, 6) gives 3, 4 or 5. With 2000 draws a
  // missing value is practically impossible, which lets the size of the set be checked as exactly
  // 3.
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(3, 6);
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 6);
    seen.insert(v);
    float f = r.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
    EXPECT_LE(r.InsideUnitCircle().SqrMagnitude(), 1.0f);
  }
  EXPECT_EQ(seen.size(), 3u);
  // An empty range gives back its lower end.
  EXPECT_EQ(r.Range(5, 5), 5);
  std::string guid = r.NewGuid();
  // A GUID in text form is 32 hex digits and 4 hyphens. Index 14 holds the version digit, 4 for a
  // random one, and index 19 holds the variant, which limits it to 8, 9, a or b.
  ASSERT_EQ(guid.size(), 36u);
  EXPECT_EQ(guid[14], '4');
  EXPECT_TRUE(guid[19] == '8' || guid[19] == '9' || guid[19] == 'a' || guid[19] == 'b');
  EXPECT_NE(guid, r.NewGuid());
}

// The next n numbers of a copy, so a test reads a stream's sequence without moving it.
std::vector<uint64_t> Peek(Random r, int n) {
  std::vector<uint64_t> out;
  for (int i = 0; i < n; ++i) out.push_back(r.NextU64());
  return out;
}

TEST(RandomStreamsTest, DrawsForOnePurposeNeverMoveAnother) {
  RandomStreams streams(2026);
  // Both sequences are recorded before any draw, as the reference for what follows.
  const std::vector<uint64_t> battle = Peek(streams.battle(), 20);
  const std::vector<uint64_t> game = Peek(streams.game(), 20);
  for (int i = 0; i < 500; ++i) streams.cosmetic().Range(0, 10);
  for (int i = 0; i < 37; ++i) streams.game().Value();
  EXPECT_EQ(Peek(streams.battle(), 20), battle) << "effect and game draws leave the battle sequence";
  for (int i = 0; i < 50; ++i) streams.battle().NextU64();
  for (int i = 0; i < 50; ++i) streams.cosmetic().NextU64();
  // A plain Random with the same seed, moved by the same 37 Value calls, must stand where the game
  // stream stands. This also fixes that the game stream starts from the seed itself.
  Random fresh(2026);
  for (int i = 0; i < 37; ++i) fresh.Value();
  EXPECT_EQ(Peek(streams.game(), 20), Peek(fresh, 20)) << "battle and effect draws leave the game sequence";

  // The three streams of one seed differ; another seed changes each.
  RandomStreams other(2027);
  // A second set with the first seed is needed because the draws above have already moved the
  // streams in the first one.
  RandomStreams same(2026);
  EXPECT_NE(Peek(same.battle(), 5), Peek(same.game(), 5));
  EXPECT_NE(Peek(same.battle(), 5), Peek(same.cosmetic(), 5));
  EXPECT_NE(Peek(same.game(), 5), Peek(same.cosmetic(), 5));
  for (RandomStream s : {RandomStream::Game, RandomStream::Battle, RandomStream::Cosmetic})
    EXPECT_NE(Peek(same.Get(s), 5), Peek(other.Get(s), 5)) << int(s);
}

TEST(RandomStreamsTest, ABattleSeedReplaysTheBattleStreamAlone) {
  RandomStreams streams(1);
  streams.SeedBattle(77);
  const std::vector<uint64_t> battle = Peek(streams.battle(), 10);
  const std::vector<uint64_t> game = Peek(streams.game(), 10);
  // The battle stream becomes exactly Random(77), whatever seed the whole set was made with.
  EXPECT_EQ(battle, Peek(Random(77), 10));
  // Ten draws move the stream off its start, so the second seeding has something to rewind.
  for (int i = 0; i < 10; ++i) streams.battle().NextU64();
  streams.SeedBattle(77);
  EXPECT_EQ(Peek(streams.battle(), 10), battle);
  EXPECT_EQ(Peek(streams.game(), 10), game) << "reseeding the battle leaves the game stream";
}

TEST(DeviceTest, LanguagesUrlsAndOpening) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  };
  // The encoding after the dot makes no difference. Chinese is split by region, TW being
  // traditional and CN simplified, the bare C locale counts as English, and a language not known
  // gives Unknown.
  for (Case c : {Case{"en_US.UTF-8", SystemLanguage::English}, Case{"fr_FR", SystemLanguage::French},
                 Case{"de_DE.UTF-8", SystemLanguage::German}, Case{"ja_JP", SystemLanguage::Japanese},
                 Case{"ko_KR.UTF-8", SystemLanguage::Korean}, Case{"pt_BR", SystemLanguage::Portuguese},
                 Case{"es_ES", SystemLanguage::Spanish}, Case{"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
                 Case{"zh_CN", SystemLanguage::ChineseSimplified}, Case{"C", SystemLanguage::English},
                 Case{"xx_YY", SystemLanguage::Unknown}})
    EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
  EXPECT_EQ(int(SystemLanguage::ChineseTraditional), 41);
  // A space becomes a plus sign and the dot stays as it is, while the reserved characters in the
  // next check become percent codes, such as %26 for the ampersand.
  EXPECT_EQ(EscapeURL("QUILLMARCH. Feed Back"), "QUILLMARCH.+Feed+Back");
  EXPECT_EQ(EscapeURL("a&b=c/d"), "a%26b%3Dc%2Fd");
  Engine engine;  // headless: nothing is opened, the request is recorded
  EXPECT_FALSE(engine.device().OpenURL("https://example.invalid/?q=1"));
  ASSERT_EQ(engine.device().openedUrls.size(), 1u);
}

TEST(DeviceLinkTest, OnlyHttpHttpsAndMailtoAddressesReachTheOpenerAndARefusalIsLogged) {
  Engine engine;
  std::vector<std::string> handed;
  // This opener reports success for whatever it gets, so a false from OpenURL means the address
  // was turned away before reaching it.
  engine.device().urlOpener = [&](const std::string& url) {
    handed.push_back(url);
    return true;
  };
  int warnings = 0;
  int listener = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    // Matching the text as well as the kind keeps unrelated warnings out of the count.
    if (kind == LogKind::Warning && text.find("Refused to open a link") != std::string_view::npos) ++warnings;
  });
  struct Case {
    const char* url;
    bool opens;
  };
  // The accepted addresses include a scheme in capitals. The refused ones cover other schemes, a
  // leading dash even after mailto:, a missing host or recipient, and a space or line break inside
  // the address.
  const Case cases[] = {
      {"https://quillmarch.example/privacy", true},
      {"http://quillmarch.example", true},
      {"HTTPS://quillmarch.example/a?b=c%20d", true},
      {"mailto:support@quillmarch.example?subject=Hi%20there", true},
      {"", false},
      {"-https://quillmarch.example", false},
      {"--help", false},
      {"mailto:--option", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"quillmarch-social://page", false},
      {"/usr/bin/xterm", false},
      {"https:", false},
      {"https:///path-without-host", false},
      {"https://a.example/x y", false},
      {"https://a.example/\nsecond", false},
      {"mailto:", false},
  };
  for (const Case& c : cases) {
    handed.clear();
    // The warning count runs on through all cases, so each case is judged by how much it grew.
    const int before = warnings;
    EXPECT_EQ(engine.device().OpenURL(c.url), c.opens) << c.url;
    EXPECT_EQ(handed.size(), c.opens ? 1u : 0u) << c.url;
    EXPECT_EQ(warnings - before, c.opens ? 0 : 1) << c.url;
  }
  // The callback holds a reference to the local counter, so it has to be removed before the test
  // returns.
  Log::RemoveCallback(listener);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST(Utf8Test, LengthsAndRejections) {
  struct Case {
    std::string text;
    size_t utf16;  // SIZE_MAX: invalid
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xC3\xA9", 1},                 // é
      {"\xE2\x82\xAC", 1},             // €
      {"\xF0\x9F\x98\x80", 2},         // U+1F600 needs a surrogate pair
      {"\xC0\xAF", SIZE_MAX},          // overlong '/'
      {"\xED\xA0\x80", SIZE_MAX},      // an encoded surrogate
      {"\xF4\x90\x80\x80", SIZE_MAX},  // past U+10FFFF
      {"\xE2\x82", SIZE_MAX},          // truncated
      {"\x80", SIZE_MAX},              // a lone continuation byte
  };
  // The message gives the byte count instead of the text, since several of the texts are not valid
  // UTF-8.
  for (const Case& c : cases) EXPECT_EQ(Utf16Length(c.text), c.utf16) << c.text.size();
  // The four bytes carry the bits 0, 0x1F, 0x18 and 0. Shifted by 18, 12, 6 and 0 they add up to
  // 0x1F000 + 0x600 = 0x1F600.
  const auto* grin = reinterpret_cast<const unsigned char*>("\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8Decode(grin, 4), 0x1F600u);
}

}  // namespace
}  // namespace qm

// Theme tables, start options and the About texts.
#include <gtest/gtest.h>

#include "app/create.h"
#include "app/program.h"
#include "shell/theme.h"
#include "views/views.h"

namespace qz::desktop {
namespace {

// Fixed answers for the system's theme, passed as the callback of `choose_theme`. Each check uses
// the one that makes an override and a fallback give different results.
bool system_dark() { return true; }
bool system_light() { return false; }

TEST(Theme, SelectionFillIsTheScaledAccent) {
    const ThemeColours d = theme_colours(true), l = theme_colours(false);
    // The four values are copied into vectors so that they compare by content and a mismatch
    // prints them all.
    EXPECT_EQ(std::vector<int>(d.selection, d.selection + 4), (std::vector<int>{115, 41, 66, 115}));
    EXPECT_EQ(std::vector<int>(l.selection, l.selection + 4), (std::vector<int>{56, 12, 28, 64}));
    EXPECT_EQ(palette(true).background.r, 0x12);
    EXPECT_EQ(palette(false).background.b, 0xf8);
    EXPECT_EQ(palette(true).panel.g, 0x16);
}

TEST(Theme, OnlyExactDarkOrLightOverrideTheSystem) {
    EXPECT_TRUE(choose_theme(std::string("dark"), system_light));
    EXPECT_FALSE(choose_theme(std::string("light"), system_dark));
    // "Light" is not the exact word, so the system decides, and the result is dark although the
    // option seems to ask for light.
    EXPECT_TRUE(choose_theme(std::string("Light"), system_dark));
    EXPECT_FALSE(choose_theme(std::string("DARK"), system_light));
    EXPECT_TRUE(choose_theme(std::nullopt, system_dark));
    EXPECT_FALSE(choose_theme(std::nullopt, system_light));
}

TEST(StartOptions, FirstOccurrenceAndTheFirstPage) {
    // Each option is looked up on its own from the start of the list, and the argument after its
    // first occurrence is its value, whatever it looks like. So `ask` is "--theme" from position
    // 1, and `theme` is the "--theme" at position 2, not "light". The later "--ask" is ignored,
    // and "--open" at the end has no value and stays unset.
    auto o = read_start_options({"--ask", "--theme", "--theme", "light", "--ask", "second", "--open"});
    EXPECT_EQ(*o.ask, "--theme");
    EXPECT_EQ(*o.theme, "--theme");
    EXPECT_FALSE(o.open);

    struct Case {
        const char* open;
        bool model_page;
    };
    // An empty key after the slash counts as no key, so "optimization/" opens the model page. The
    // model id must match in case, and an empty id matches no model.
    for (Case c : {Case{"optimization", true}, Case{"optimization/", true}, Case{"physics", false},
                   Case{"/eoq", false}, Case{"Optimization", false}}) {
        AppState s;
        StartOptions so;
        so.open = c.open;
        open_first_page(s, so);
        auto* mp = std::get_if<ModelPage>(&s.page);
        EXPECT_EQ(mp != nullptr, c.model_page) << c.open;
        if (mp) {
            EXPECT_EQ(mp->model_id, "optimization");
        }
    }
    // A key no capability has, or another model: Home, with the reason kept
    // for the screen and returned for stderr.
    for (const char* open : {"optimization/nope", "physics/eoq"}) {
        AppState bad;
        StartOptions so;
        so.open = open;
        const std::optional<std::string> notice = open_first_page(bad, so);
        EXPECT_TRUE(std::holds_alternative<HomePage>(bad.page)) << open;
        // Must be an ASSERT: the lines below dereference the notice.
        ASSERT_TRUE(notice) << open;
        EXPECT_EQ(bad.notice, notice) << open;
        // The notice has to quote the whole option as given, for example "physics/eoq", not just
        // the part that failed.
        EXPECT_NE(notice->find(open), std::string::npos) << *notice;
    }
    {
        AppState none;
        StartOptions so;
        so.open = "optimization/nope";
        EXPECT_NE(open_first_page(none, so)->find("no capability of optimization has the key \"nope\""),
                  std::string::npos);
        AppState good;
        so.open = "optimization/eoq";
        // Opening a capability page starts its computation at once, so the spawn function must be
        // replaced before the call; otherwise a real worker would run. Returning true reports a
        // started thread.
        good.spawn = [](std::function<void()>) { return true; };
        EXPECT_FALSE(open_first_page(good, so));
        EXPECT_FALSE(good.notice);
        EXPECT_NE(capability_page(good), nullptr);
    }
    // "--ask" wins over "--open".
    AppState s;
    // Both options are set. The question wins, and its outer blanks are kept: trimming is not done
    // at this point.
    StartOptions so;
    so.open = "optimization";
    so.ask = "  what is it  ";
    open_first_page(s, so);
    EXPECT_TRUE(std::holds_alternative<HomePage>(s.page));
    EXPECT_EQ(s.question_text, "  what is it  ");
}

TEST(About, CountsAndNames) {
    // The values lie on both sides of each change: 999 is the last number without a comma, 1000
    // the first with one, and 1000000 needs two.
    EXPECT_EQ(group_thousands(0), "0");
    EXPECT_EQ(group_thousands(72), "72");
    EXPECT_EQ(group_thousands(999), "999");
    EXPECT_EQ(group_thousands(1000), "1,000");
    EXPECT_EQ(group_thousands(3438), "3,438");
    EXPECT_EQ(group_thousands(1000000), "1,000,000");
    // Without arguments the line uses the built-in catalogue's own counts, so this check changes
    // when capabilities are added or removed.
    EXPECT_EQ(catalogue_line(), "1 model, 72 capabilities.");
    EXPECT_EQ(catalogue_line(39, 3438), "39 models, 3,438 capabilities.");
    // Only a count of exactly 1 takes the singular, judged for each noun separately; 0 takes the
    // plural.
    EXPECT_EQ(catalogue_line(1, 1), "1 model, 1 capability.");
    EXPECT_EQ(catalogue_line(0, 0), "0 models, 0 capabilities.");
    EXPECT_EQ(catalogue_line(2, 1000), "2 models, 1,000 capabilities.");
    EXPECT_EQ(window_title(), "QUELMO Optimization");
    EXPECT_EQ(program_name(), "quelmo-optimization");
}

}  // namespace
}  // namespace qz::desktop

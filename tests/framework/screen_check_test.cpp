// The screen check on small hand-made frames: each rule finds the fault it is for, and a clean screen
// passes. The frames are fed to the recorder as the framework's draw path would (camera layers, quads,
// texts, Ae layers and touch areas).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ae/ae_layer_button.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/layer_object.h"
#include "support/screen_check.h"

namespace {

using QvTest::ScreenRecord;

// Parts of a hand-made frame. Each AePlayer stands for a separate layout, which matters because
// the check treats pictures of one layout as belonging together. plain, plain2 and hidden are
// ordinary layers, and several cases draw hidden as a window. Quad and Text write to the installed
// DrawProbe::Sink without a null test, so they may be called only from the draw function given to
// Run.
struct Frame {
  Qv::LayerObject back, front;  // emitted in this order
  std::shared_ptr<Qv::AePlayer> window = Qv::AePlayer::Create();
  std::shared_ptr<Qv::AePlayer> header = Qv::AePlayer::Create();
  std::shared_ptr<Qv::AePlayer> other = Qv::AePlayer::Create();
  Qv::AeLayer plain, plain2, hidden;
  Qv::AeLayerButton button{Qv::AeTexture{}, Qv::AeTexture{}};
  ScreenRecord rec;

  // Takes two opposite corners and turns them into the origin and size that Position4 wants, so
  // Q(-300, -200, 300, 200) is 600 by 400. The cases use a screen of -960 to 960 by -540 to 540
  // with y up.
  static Qv::Position4 Q(float x0, float y0, float x1, float y1) {
    return Qv::Position4(x0, y0, x1 - x0, y1 - y0);
  }
  // Records one quad, inside a layer of p or, with p null, outside any layout; l may be null only
  // when p is. A null cam means the back camera layer.
  void Quad(const Qv::AePlayer* p, Qv::AeLayer* l, const Qv::Position4& q, uint8_t alpha = 255,
            const Qv::LayerObject* cam = nullptr, const char* name = nullptr) {
    Qv::DrawProbe* s = Qv::DrawProbe::Sink;
    if (p != nullptr) s->LayerBegin(*p, 0, *l);
    // LayerBegin has just added this layer to the record, so back() is the one to name; the check
    // tells veils and outlines by name.
    if (p != nullptr && name != nullptr) rec.layers.back().name = name;
    // Alpha is the low byte of the colour. The last argument is the mask pass, 0 for a picture
    // that no mask clips.
    s->Quad(cam != nullptr ? cam : &back, q, Qv::ColorEx(0xFFFFFF00u | alpha), 0);
    if (p != nullptr) s->LayerEnd();
  }
  void Text(const Qv::AePlayer* p, Qv::AeLayer* l, const std::string& str, const Qv::Position4& q,
            int pass = 0) {
    Qv::DrawProbe* s = Qv::DrawProbe::Sink;
    if (p != nullptr) s->LayerBegin(*p, 0, *l);
    s->Text(&back, str.data(), str.size(), true, q.X0, q.Y0, q.X2, q.Y2, Qv::ColorEx(0xFFFFFFFFu), pass);
    if (p != nullptr) s->LayerEnd();
  }
  std::vector<std::string> Run(const std::function<void()>& draw, const Qv::AePlayer* header_bar = nullptr) {
    rec.Capture([&] {
      draw();
      // Emitting gives the recorded items their place in the draw order, one camera layer at a
      // time. Back goes first, so whatever sits on front ends up above it, even if it was recorded
      // earlier.
      Qv::DrawProbe::Sink->Emit(&back);
      Qv::DrawProbe::Sink->Emit(&front);
    });
    QvTest::ScreenCheckOptions o;
    o.header = header_bar;
    o.outlines = {"SelectBlue"};
    return QvTest::CheckScreen(rec, o);
  }
};

bool Has(const std::vector<std::string>& f, const std::string& rule) {
  for (const auto& l : f)
    if (l.rfind(rule, 0) == 0) return true;
  return false;
}

struct Case {
  const char* what;
  const char* rule;  // "" : no fault
  void (*draw)(Frame&);
  bool with_header = false;
};

const Case kCases[] = {
    {"a clean window: frame, text inside it, its button drawn on top and asked", "",
     [](Frame& f) {
       f.Quad(f.window.get(), &f.plain, Frame::Q(-300, -200, 300, 200));
       f.Text(f.window.get(), &f.plain2, "ようこそ", Frame::Q(-200, 50, 200, 100));
       f.Quad(f.window.get(), &f.button, Frame::Q(-100, -150, 100, -50));
       Qv::DrawProbe::Sink->TouchArea(&f.button, -100, -150, 100, -50);
     }},
    {"a text off the screen's left edge", "(a)",
     [](Frame& f) { f.Text(nullptr, nullptr, "お知らせ", Frame::Q(-1000, 400, -800, 440)); }},
    {"a text centred on a narrow box at its frame's left edge runs out of the frame", "(a)",
     [](Frame& f) {
       f.Quad(f.window.get(), &f.plain, Frame::Q(-900, 400, 300, 460));
       // The text starts 200 units left of its frame and 140 beyond the screen edge at -960.
       f.Text(f.window.get(), &f.plain2, "とても長いお知らせの一行", Frame::Q(-1100, 410, -700, 450));
     }},
    {"a masked text may pass its frame (the mask clips it)", "",
     [](Frame& f) {
       f.Quad(f.window.get(), &f.plain, Frame::Q(-900, 400, 300, 460));
       f.Text(f.window.get(), &f.plain2, "とても長いお知らせの一行", Frame::Q(-880, 410, 500, 450), 1);
     }},
    {"a text under an opaque picture drawn later", "(b)",
     [](Frame& f) {
       f.Text(f.window.get(), &f.plain, "1234", Frame::Q(-100, -20, 100, 20));
       f.Quad(f.other.get(), &f.plain2, Frame::Q(-300, -100, 300, 100));
     }},
    {"a text under a picture drawn later on a later camera layer", "(b)",
     [](Frame& f) {
       // Recorded before the text but placed on front, which is emitted after back, so it still
       // covers the text.
       f.Quad(f.other.get(), &f.plain2, Frame::Q(-300, -100, 300, 100), 255, &f.front);
       f.Text(f.window.get(), &f.plain, "1234", Frame::Q(-100, -20, 100, 20));
     }},
    {"a text under a dimmer (half transparent) drawn later is readable", "",
     [](Frame& f) {
       f.Text(f.window.get(), &f.plain, "1234", Frame::Q(-100, -20, 100, 20));
       f.Quad(f.other.get(), &f.plain2, Frame::Q(-960, -540, 960, 540), 128);
     }},
    {"a button that answers, covered by a picture drawn after it", "(b)",
     [](Frame& f) {
       f.Quad(f.window.get(), &f.button, Frame::Q(-100, -150, 100, -50));
       f.Quad(f.other.get(), &f.plain, Frame::Q(-120, -160, 120, 0));
       Qv::DrawProbe::Sink->TouchArea(&f.button, -100, -150, 100, -50);
     }},
    {"a small picture of another layout over a button's word (an indicator)", "(b)",
     [](Frame& f) {
       f.Quad(f.window.get(), &f.button, Frame::Q(560, -500, 920, -390));
       // The indicator takes up just 160 by 40 of a 360 by 110 button but lies over its centre at
       // (740, -445).
       f.Quad(f.other.get(), &f.plain, Frame::Q(660, -480, 820, -440));
       Qv::DrawProbe::Sink->TouchArea(&f.button, 560, -500, 920, -390);
     }},
    {"a lesson's arrow over the word of a button under the lesson's veil", "(b)",
     [](Frame& f) {
       f.Quad(f.window.get(), &f.button, Frame::Q(-320, -400, -40, -280));
       // The veil belongs to header and the arrow to other. No touch area is asked, yet the button
       // is still judged, and the arrow overlaps its right end by 70 units.
       f.Quad(f.header.get(), &f.plain2, Frame::Q(-960, -540, 960, 540), 255, nullptr, "Black");
       f.Quad(f.other.get(), &f.plain, Frame::Q(-110, -390, -10, -290));
     }},
    {"a popup's own veil puts the buttons under it out of play", "",
     [](Frame& f) {
       f.Quad(f.window.get(), &f.button, Frame::Q(-320, -400, -40, -280));
       // Same shapes as the lesson's arrow, but veil and picture share one layout, so the button
       // counts as put away.
       f.Quad(f.other.get(), &f.plain2, Frame::Q(-960, -540, 960, 540), 255, nullptr, "Black");
       f.Quad(f.other.get(), &f.plain, Frame::Q(-110, -390, -10, -290));
     }},
    {"a lesson's window over a button, with its own small icon on it", "",
     [](Frame& f) {
       f.Quad(f.window.get(), &f.button, Frame::Q(560, -500, 920, -390));
       f.Quad(f.header.get(), &f.plain2, Frame::Q(-960, -540, 960, 540), 255, nullptr, "Black");
       // This window covers the button from x 560 to 700. The icon on it shares its layout, so the
       // icon is not taken for a stray picture.
       f.Quad(f.other.get(), &f.hidden, Frame::Q(-700, -500, 700, -200));
       f.Quad(f.other.get(), &f.plain, Frame::Q(580, -480, 660, -400));
     }},
    {"a lesson's window drawn after its small icon, both over a button", "",
     [](Frame& f) {
       f.Quad(f.window.get(), &f.button, Frame::Q(560, -500, 920, -390));
       f.Quad(f.header.get(), &f.plain2, Frame::Q(-960, -540, 960, 540), 255, nullptr, "Black");
       f.Quad(f.other.get(), &f.plain, Frame::Q(580, -480, 660, -400));
       f.Quad(f.other.get(), &f.hidden, Frame::Q(-700, -500, 700, -200));
     }},
    {"a picture beside a button's word, over its edge only", "",
     [](Frame& f) {
       f.Quad(f.window.get(), &f.button, Frame::Q(-100, -150, 100, -50));
       // Overlaps the button by 15 by 10 units at its top right corner, clear of the middle where
       // the word is.
       f.Quad(f.other.get(), &f.plain, Frame::Q(85, -60, 125, -20));
       Qv::DrawProbe::Sink->TouchArea(&f.button, -100, -150, 100, -50);
     }},
    {"a button's own icon drawn on it", "",
     [](Frame& f) {
       f.Quad(f.window.get(), &f.button, Frame::Q(-100, -150, 100, -50));
       // Covers the button's centre, but both are drawn by window, so it passes as part of the
       // button.
       f.Quad(f.window.get(), &f.plain, Frame::Q(-80, -130, 80, -70));
       Qv::DrawProbe::Sink->TouchArea(&f.button, -100, -150, 100, -50);
     }},
    {"a popup over the screen: its dimmer, then its opaque window over the screen's texts", "",
     [](Frame& f) {
       f.Text(f.other.get(), &f.plain, "1234", Frame::Q(-100, -20, 100, 20));
       // The quad is opaque, so it is the name Black that marks it as a dimmer; the same quad
       // named Frame is a fault in the next case.
       f.Quad(f.window.get(), &f.plain2, Frame::Q(-960, -540, 960, 540), 255, nullptr, "Black");
       f.Quad(f.window.get(), &f.hidden, Frame::Q(-300, -200, 300, 200));
     }},
    {"a full-screen opaque background drawn over the screen's texts is no dimmer", "(b)",
     [](Frame& f) {
       f.Text(f.other.get(), &f.plain, "1234", Frame::Q(-100, -20, 100, 20));
       f.Quad(f.window.get(), &f.plain2, Frame::Q(-960, -540, 960, 540), 255, nullptr, "Frame");
     }},
    {"a picture inside a mask (a list's tile) over a text outside the list covers nothing it can be seen on",
     "",
     [](Frame& f) {
       f.Text(f.window.get(), &f.plain, "1234", Frame::Q(-100, -20, 100, 20));
       Qv::DrawProbe* s = Qv::DrawProbe::Sink;
       s->LayerBegin(*f.other, 0, f.plain2);
       s->Quad(&f.back, Frame::Q(-120, -40, 120, 40), Qv::ColorEx(0xFFFFFFFFu), 1);
       s->LayerEnd();
     }},
    {"an outline (a selection mark) over a text covers nothing", "",
     [](Frame& f) {
       f.Text(f.window.get(), &f.plain, "1234", Frame::Q(-100, -20, 100, 20));
       f.Quad(f.window.get(), &f.plain2, Frame::Q(-120, -40, 120, 40), 255, nullptr, "SelectBlue");
     }},
    {"a text written across two parts of a window stays in the window", "",
     [](Frame& f) {
       f.Quad(f.window.get(), &f.plain, Frame::Q(-300, 0, 0, 200));
       f.Quad(f.window.get(), &f.hidden, Frame::Q(0, 0, 300, 200));
       // Neither half alone holds the text from -100 to 100; together they do, meeting at x 0.
       f.Text(f.window.get(), &f.plain2, "たろう", Frame::Q(-100, 80, 100, 120));
     }},
    {"a touch area that answers with nothing drawn there", "(c)",
     [](Frame& f) {
       f.Quad(f.window.get(), &f.plain, Frame::Q(-300, -200, 300, 200));
       Qv::DrawProbe::Sink->TouchArea(&f.hidden, 400, 300, 600, 400);
     }},
    {"an area asked first takes the taps of a button drawn over it", "(c)",
     [](Frame& f) {
       f.Quad(f.header.get(), &f.plain, Frame::Q(-300, 0, 300, 100));
       f.Quad(f.window.get(), &f.button, Frame::Q(-100, -50, 100, 50));
       // The order of the asks decides who gets a tap. This area wins the shared strip from y 0 to
       // 50, which is the upper half of the button drawn above it.
       Qv::DrawProbe::Sink->TouchArea(&f.plain, -300, 0, 300, 100);
       Qv::DrawProbe::Sink->TouchArea(&f.button, -100, -50, 100, 50);
     }},
    {"a list's tile scrolled under the bar above the list is masked away: the bar's button stays on top", "",
     [](Frame& f) {
       f.Quad(f.window.get(), &f.button, Frame::Q(-900, 300, -700, 390));
       Qv::DrawProbe::Sink->TouchArea(&f.button, -900, 300, -700, 390);
       Qv::DrawProbe* s = Qv::DrawProbe::Sink;
       s->LayerBegin(*f.other, 0, f.plain2);
       s->Quad(&f.back, Frame::Q(-878, 233, -698, 413), Qv::ColorEx(0xFFFFFFFFu), 1);
       s->LayerEnd();
       // Covers nearly all of the bar's button but is asked after it, and the tile's quad has pass
       // 1, so the button keeps both its taps and its place on top.
       s->TouchArea(nullptr, -878, 233, -698, 413);  // the tile's press test, asked as it is drawn
     }},
    {"a strip's area is seen through the pictures drawn inside its mask", "",
     [](Frame& f) {
       Qv::DrawProbe* s = Qv::DrawProbe::Sink;
       s->LayerBegin(*f.other, 0, f.plain2);
       s->Quad(&f.back, Frame::Q(-843, -535, -177, -340), Qv::ColorEx(0xFFFFFFFFu), 1);
       s->LayerEnd();
       // Reaches 37 units past the picture on the left and on the right, and has no layer; the
       // masked picture still counts as something drawn there.
       s->TouchArea(nullptr, -880, -520, -140, -360);
     }},
    {"the topmost area asked first is what a player expects", "",
     [](Frame& f) {
       f.Quad(f.header.get(), &f.plain, Frame::Q(-300, 0, 300, 100));
       f.Quad(f.window.get(), &f.button, Frame::Q(-100, -50, 100, 50));
       Qv::DrawProbe::Sink->TouchArea(&f.button, -100, -50, 100, 50);
       Qv::DrawProbe::Sink->TouchArea(&f.plain, -300, 0, 300, 100);
     }},
    {"the header bar cut by the top edge", "(d)",
     [](Frame& f) { f.Quad(f.header.get(), &f.plain, Frame::Q(-960, 480, 960, 580)); }, true},
    {"the header bar under a full-screen background drawn later", "(d)",
     [](Frame& f) {
       f.Quad(f.header.get(), &f.plain, Frame::Q(-960, 440, 960, 540));
       f.Quad(f.other.get(), &f.plain2, Frame::Q(-960, -540, 960, 540));
     },
     true},
    {"the header bar whole and on top", "",
     [](Frame& f) {
       f.Quad(f.other.get(), &f.plain2, Frame::Q(-960, -540, 960, 540));
       // A top edge at exactly 540 still counts as on the screen.
       f.Quad(f.header.get(), &f.plain, Frame::Q(-960, 440, 960, 540));
     },
     true},
};

TEST(ScreenCheckTest, EachRuleFindsItsFaultAndACleanScreenPasses) {
  for (const Case& c : kCases) {
    Frame f;
    const auto found = f.Run([&] { c.draw(f); }, c.with_header ? f.header.get() : nullptr);
    // An empty rule demands no findings at all, while a named rule demands at least one of its
    // kind.
    if (std::string(c.rule).empty()) {
      EXPECT_TRUE(found.empty()) << c.what << ":\n" << QvTest::JoinFindings(found);
    } else {
      EXPECT_TRUE(Has(found, c.rule)) << c.what << ": no " << c.rule << " in\n"
                                      << QvTest::JoinFindings(found);
    }
  }
}

TEST(ScreenCheckTest, ThingsNotDrawnOrLeftOnAnUndrawnCameraAreNotJudged) {
  Frame f;
  Qv::LayerObject never;  // its camera does not draw this frame
  const auto found = f.Run([&] {
    f.Text(f.window.get(), &f.plain, "1234", Frame::Q(-100, -20, 100, 20));
    // On an emitted camera layer this would be a (b) fault, as in the table, but Run emits just
    // back and front.
    f.Quad(f.other.get(), &f.plain2, Frame::Q(-300, -100, 300, 100), 255, &never);
  });
  EXPECT_TRUE(found.empty()) << QvTest::JoinFindings(found);
  // Both items are recorded all the same, so the empty result comes from the judging; order -1
  // marks the one that was not drawn.
  ASSERT_EQ(f.rec.items.size(), 2u);
  EXPECT_GE(f.rec.items[0].order, 0);
  EXPECT_EQ(f.rec.items[1].order, -1);
}

TEST(ScreenCheckTest, TheProbeIsInstalledOnlyWhileTheFrameIsRecorded) {
  Frame f;
  EXPECT_EQ(Qv::DrawProbe::Sink, nullptr);
  f.rec.Capture([&] { EXPECT_EQ(Qv::DrawProbe::Sink, &f.rec); });
  EXPECT_EQ(Qv::DrawProbe::Sink, nullptr);
}

}  // namespace

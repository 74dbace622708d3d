#pragma once
// The screen check: one frame as it was drawn (every quad and text with its camera layer, its place in
// the drawing order and the Ae layer that queued it, and every touch area asked about), and the rules a
// readable, playable screen keeps:
//   (a) every text lies inside the screen, and inside the frame it is written on (the smallest picture of
//       its own layout, drawn before it, under the text's anchor and at least a line high);
//   (b) no text, number or button is covered by an opaque picture drawn later over it, nor a button's
//       word by a small picture of another layout (an indicator, a lesson's arrow);
//   (c) every touch area that answers is visible, and none is overlapped by an area asked first (which
//       takes the tap) while the other is drawn over it;
//   (d) the header bar, where shown, lies whole inside the screen and nothing opaque is drawn over it.
// Record one frame with Capture; Check lists what breaks the rules, one line a fault.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/ae/ae_layer.h"
#include "framework/ae/ae_layer_atlas.h"
#include "framework/ae/ae_layer_button.h"
#include "framework/ae/ae_layer_text.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/draw_probe.h"
#include "framework/draw/graphic.h"

namespace QvTest {

struct ScreenBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float Area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
  float W() const { return x1 - x0; }
  float H() const { return y1 - y0; }
  bool Contains(float x, float y) const { return x0 <= x && x <= x1 && y0 <= y && y <= y1; }
  float Overlap(const ScreenBox& o) const {
    return ScreenBox{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}.Area();
  }
  // How far this box reaches outside `o` (0 when it is inside).
  float Outside(const ScreenBox& o) const {
    return std::max({o.x0 - x0, x1 - o.x1, o.y0 - y0, y1 - o.y1, 0.0f});
  }
  std::string Str() const {
    char b[96];
    std::snprintf(b, sizeof b, "[%.0f,%.0f..%.0f,%.0f]", x0, y0, x1, y1);
    return b;
  }
};

class ScreenRecord : public Qv::DrawProbe {
 public:
  struct Item {
    bool text = false;
    std::string str;  // texts
    ScreenBox box;
    float alpha = 1;
    int pass = 0;
    const Qv::LayerObject* camera = nullptr;
    long seq = 0;     // queue order on its camera layer
    long order = -1;  // place in the frame's drawing order; -1: its camera did not draw
    int owner = -1;   // index into layers, -1: not queued by an Ae layer
  };
  struct Layer {
    const Qv::AePlayer* player = nullptr;
    const Qv::AeLayer* layer = nullptr;
    std::string name;
    int parent = -1;
    const Qv::AePlayer* root = nullptr;  // the outermost player it was drawn inside
  };
  struct Touch {
    const Qv::AeLayer* owner = nullptr;
    ScreenBox box;
    int asked = 0;  // order of asking
  };

  std::vector<Item> items;
  std::vector<Layer> layers;
  std::vector<Touch> touches;

  // Names players in the findings (unnamed ones show as "ae").
  std::map<const Qv::AePlayer*, std::string> names;

  // Records the frame that `frame` runs (the probe is installed only meanwhile).
  void Capture(const std::function<void()>& frame) {
    items.clear(), layers.clear(), touches.clear(), open_.clear();
    emitted_.clear();
    seq_ = 0;
    Qv::DrawProbe* before = Qv::DrawProbe::Sink;
    Qv::DrawProbe::Sink = this;
    frame();
    Qv::DrawProbe::Sink = before;
    for (Item& it : items) {
      const auto e = std::find(emitted_.begin(), emitted_.end(), it.camera);
      if (e != emitted_.end()) it.order = static_cast<long>(e - emitted_.begin()) * 10000000L + it.seq;
    }
  }

  std::string NameOf(int layer) const {
    if (layer < 0) return "(code)";
    const Layer& l = layers[static_cast<size_t>(layer)];
    const auto n = names.find(l.root);
    std::string s = n != names.end() ? n->second : std::string("ae");
    std::vector<std::string> path;
    for (int i = layer; i >= 0; i = layers[static_cast<size_t>(i)].parent)
      path.push_back(layers[static_cast<size_t>(i)].name);
    for (auto p = path.rbegin(); p != path.rend(); ++p) s += "/" + *p;
    return s;
  }
  // Whether layer `a` is `b` or lies inside it.
  bool Within(int a, int b) const {
    for (int i = a; i >= 0; i = layers[static_cast<size_t>(i)].parent)
      if (i == b) return true;
    return false;
  }
  const Qv::AePlayer* RootOf(int layer) const {
    return layer < 0 ? nullptr : layers[static_cast<size_t>(layer)].root;
  }

  // --- the probe ---
  void Quad(const Qv::LayerObject* camera, const Qv::Position4& q, Qv::ColorEx col, int pass) override {
    Item it;
    it.box = {std::min({q.X0, q.X1, q.X2, q.X3}), std::min({q.Y0, q.Y1, q.Y2, q.Y3}),
              std::max({q.X0, q.X1, q.X2, q.X3}), std::max({q.Y0, q.Y1, q.Y2, q.Y3})};
    Add(it, camera, col, pass);
  }
  void Text(const Qv::LayerObject* camera, const char* str, size_t len, bool has_glyphs, float x0, float y0,
            float x1, float y1, Qv::ColorEx col, int pass) override {
    if (!has_glyphs) return;
    Item it;
    it.text = true;
    it.str.assign(str, len);
    it.box = {x0, y0, x1, y1};
    Add(it, camera, col, pass);
  }
  void LayerBegin(const Qv::AePlayer& player, int no, const Qv::AeLayer& layer) override {
    Layer l;
    l.player = &player;
    l.layer = &layer;
    l.name = no < player.Length() ? player.GetLayerName(no) : "#" + std::to_string(no);
    l.parent = open_.empty() ? -1 : open_.back();
    l.root = l.parent < 0 ? &player : layers[static_cast<size_t>(l.parent)].root;
    layers.push_back(std::move(l));
    open_.push_back(static_cast<int>(layers.size()) - 1);
  }
  void LayerEnd() override {
    if (!open_.empty()) open_.pop_back();
  }
  void Emit(const Qv::LayerObject* camera) override { emitted_.push_back(camera); }
  void TouchArea(const Qv::AeLayer* owner, float x0, float y0, float x1, float y1) override {
    const ScreenBox b{x0, y0, x1, y1};
    for (const Touch& t : touches)
      if (t.owner == owner && t.box.x0 == b.x0 && t.box.y0 == b.y0 && t.box.x1 == b.x1 && t.box.y1 == b.y1)
        return;
    touches.push_back(Touch{owner, b, static_cast<int>(touches.size())});
  }

 private:
  void Add(Item& it, const Qv::LayerObject* camera, Qv::ColorEx col, int pass) {
    it.alpha = col.A() / 255.0f;
    it.pass = pass;
    it.camera = camera;
    it.seq = seq_++;
    it.owner = open_.empty() ? -1 : open_.back();
    items.push_back(std::move(it));
  }
  std::vector<int> open_;
  std::vector<const Qv::LayerObject*> emitted_;
  long seq_ = 0;
};

struct ScreenCheckOptions {
  const Qv::AePlayer* header = nullptr;  // the header bar's layout, where the screen shows it
  float tolerance = 4;                   // virtual pixels a text may reach past its frame
  // Layers whose pictures are outlines (a frame or a selection mark laid over what it frames): they
  // cover nothing.
  std::vector<std::string> outlines;
};

// The faults of the recorded frame, one line each (empty: the screen keeps every rule).
inline std::vector<std::string> CheckScreen(const ScreenRecord& r, const ScreenCheckOptions& o = {}) {
  using Item = ScreenRecord::Item;
  std::vector<std::string> out;
  const ScreenBox screen{-Qv::Graphic::ScreenW / 2, -Qv::Graphic::ScreenH / 2, Qv::Graphic::ScreenW / 2,
                         Qv::Graphic::ScreenH / 2};
  const float screen_area = screen.Area();
  const auto drawn = [](const Item& it) { return it.order >= 0 && it.alpha > 0.02f && it.box.Area() > 0; };
  // A full-screen dimmer (the layouts call it Black) starts a new level: a popup or a lesson over the
  // screen, which may cover what lies under it.
  const auto dimmer = [&](const Item& it) {
    return drawn(it) && !it.text && it.box.Area() >= screen_area * 0.9f && it.owner >= 0 &&
           r.layers[static_cast<size_t>(it.owner)].name == "Black";
  };
  std::vector<long> levels;
  std::vector<std::pair<long, const Qv::AePlayer*>> dimmers;  // where each level starts, and whose it is
  for (const Item& it : r.items)
    if (dimmer(it)) levels.push_back(it.order), dimmers.emplace_back(it.order, r.RootOf(it.owner));
  std::sort(levels.begin(), levels.end());
  const auto level_of = [&](const Item& it) {
    return std::upper_bound(levels.begin(), levels.end(), it.order) - levels.begin();
  };
  const auto masked = [](const Item& it) { return (it.pass & 1) != 0; };
  const auto outline = [&](const Item& it) {
    return it.owner >= 0 && std::find(o.outlines.begin(), o.outlines.end(),
                                      r.layers[static_cast<size_t>(it.owner)].name) != o.outlines.end();
  };
  const auto opaque = [&](const Item& it) {
    // A picture drawn inside a mask (a list's tiles, a strip's banners) shows only inside it.
    return drawn(it) && !it.text && it.alpha >= 0.7f && !dimmer(it) && !outline(it) && !masked(it);
  };
  const auto answers = [&](const Qv::AeLayer* l) {
    return std::any_of(r.touches.begin(), r.touches.end(), [&](const auto& t) { return t.owner == l; });
  };
  const auto kind_of = [&](int layer) -> const Qv::AeLayer* {
    return layer < 0 ? nullptr : r.layers[static_cast<size_t>(layer)].layer;
  };
  const auto is_number = [&](const Item& it) {
    for (int i = it.owner; i >= 0; i = r.layers[static_cast<size_t>(i)].parent)
      if (dynamic_cast<const Qv::AeLayerNumber*>(kind_of(i)) != nullptr) return i;
    return -1;
  };
  const auto is_button = [&](const Item& it) {
    const Qv::AeLayer* l = kind_of(it.owner);
    return dynamic_cast<const Qv::AeLayerButton*>(l) != nullptr ||
           dynamic_cast<const Qv::AeLayerButtonColor*>(l) != nullptr;
  };
  const auto quote = [](const Item& it) { return it.text ? "\"" + it.str + "\"" : std::string("picture"); };

  // (a) texts inside the screen and their frames.
  for (const Item& t : r.items) {
    if (!t.text || !drawn(t)) continue;
    if (t.box.Outside(screen) > 1 && !masked(t))
      out.push_back("(a) text " + quote(t) + " of " + r.NameOf(t.owner) + " " + t.box.Str() +
                    " leaves the screen");
    if (masked(t) || t.owner < 0) continue;
    // Its frame: the pictures of its own layout drawn before it, under it, a line high at least.
    ScreenBox frame;
    bool any = false;
    for (const Item& f : r.items) {
      if (f.text || !drawn(f) || masked(f) || f.order >= t.order || r.RootOf(f.owner) != r.RootOf(t.owner)) continue;
      if (f.box.Overlap(t.box) <= 0 || f.box.H() < t.box.H() * 0.9f || f.box.Area() >= screen_area * 0.9f)
        continue;
      if (!any) frame = f.box, any = true;
      frame = {std::min(frame.x0, f.box.x0), std::min(frame.y0, f.box.y0), std::max(frame.x1, f.box.x1),
               std::max(frame.y1, f.box.y1)};
    }
    if (any && t.box.Outside(frame) > o.tolerance)
      out.push_back("(a) text " + quote(t) + " of " + r.NameOf(t.owner) + " " + t.box.Str() +
                    " runs out of its frame " + frame.Str());
  }

  // (b) texts, numbers and buttons covered by an opaque picture drawn later.
  for (const Item& t : r.items) {
    if (!drawn(t)) continue;
    const int number = t.text ? -1 : is_number(t);
    const bool button = !t.text && number < 0 && is_button(t) && answers(kind_of(t.owner));
    if (!t.text && number < 0 && !button) continue;
    const int self = number >= 0 ? number : t.owner;
    for (const Item& c : r.items) {
      if (!opaque(c) || c.order <= t.order || level_of(c) != level_of(t)) continue;
      if (self >= 0 && c.owner >= 0 && r.Within(c.owner, self)) continue;
      if (c.box.Overlap(t.box) < t.box.Area() * (button ? 0.5f : 0.3f)) continue;
      // A picture on a button (its icon) lies inside it.
      if (button && r.RootOf(c.owner) == r.RootOf(t.owner) && c.box.Outside(t.box) <= 1) continue;
      out.push_back("(b) " +
                    std::string(t.text        ? "text " + quote(t)
                                : number >= 0 ? "number"
                                              : "button") +
                    " of " + r.NameOf(self) + " " + t.box.Str() + " is covered by " + r.NameOf(c.owner) +
                    " " + c.box.Str());
      break;
    }
  }

  // (b) a button's word (the middle of its face) under a small picture of another layout drawn later: an
  // indicator or a pointer laid over a neighbour's word hides it, also from over a veil the picture's own
  // layout did not lay (a lesson's arrow over the dimmed screen). Windows and panels are left to the
  // rules above, and a button drawn over a button (a lesson's highlight on it) is a touch area's matter (c).
  for (const Item& t : r.items) {
    if (!drawn(t) || t.text || !is_button(t) || is_number(t) >= 0) continue;
    const ScreenBox word{t.box.x0 + t.box.W() * 0.1f, t.box.y0 + t.box.H() * 0.15f,
                         t.box.x1 - t.box.W() * 0.1f, t.box.y1 - t.box.H() * 0.15f};
    for (const Item& c : r.items) {
      if (!opaque(c) || c.order <= t.order || c.owner < 0 || r.RootOf(c.owner) == r.RootOf(t.owner)) continue;
      if (c.box.Area() > t.box.Area() * 2 || is_button(c)) continue;
      if (c.box.Overlap(word) < word.Area() * 0.1f) continue;
      // A popup's own veil puts the screen under it out of play.
      const bool veiled = std::any_of(dimmers.begin(), dimmers.end(), [&](const auto& d) {
        return d.first > t.order && d.first < c.order && d.second == r.RootOf(c.owner);
      });
      if (veiled) continue;
      // A picture that lies on a window drawn over the button too (a lesson's frame and its icon) covers
      // only what the window covers already.
      const bool under_window = std::any_of(r.items.begin(), r.items.end(), [&](const Item& w) {
        return opaque(w) && w.order > t.order && w.box.Area() > t.box.Area() * 2 &&
               w.box.Overlap(c.box) >= c.box.Area() * 0.9f;
      });
      if (under_window) continue;
      out.push_back("(b) the word of button " + r.NameOf(t.owner) + " " + t.box.Str() + " is covered by " +
                    r.NameOf(c.owner) + " " + c.box.Str());
      break;
    }
  }

  // (c) touch areas: visible, and none taking the taps of one drawn over it.
  std::vector<const Qv::AePlayer*> top_root;
  // Where an area is drawn: its own layer's pictures; for a bare area (no layer, or a layer that draws
  // nothing of its own) the pictures under its centre.
  // with_masked false: pictures inside a mask are left out for bare areas (below).
  const auto top_of = [&](const ScreenRecord::Touch& a, bool with_masked) -> long {
    long top = -1;
    top_root.push_back(nullptr);
    const auto take = [&](const Item& it) {
      if (it.order > top) top = it.order, top_root.back() = r.RootOf(it.owner);
    };
    if (a.owner != nullptr) {
      for (const Item& it : r.items) {
        if (!drawn(it) || it.text) continue;
        for (int i = it.owner; i >= 0; i = r.layers[static_cast<size_t>(i)].parent)
          if (r.layers[static_cast<size_t>(i)].layer == a.owner) {
            take(it);
            break;
          }
      }
      // A layer with a picture of its own that drew nothing (a fully transparent sprite) is not seen.
      if (top >= 0 || a.owner->Texture().Get() != nullptr) return top;
    }
    const float cx = (a.box.x0 + a.box.x1) / 2, cy = (a.box.y0 + a.box.y1) / 2;
    for (const Item& it : r.items)
      if (drawn(it) && !it.text && (with_masked || !masked(it)) && it.box.Contains(cx, cy) &&
          it.box.Area() < screen_area * 0.9f)
        take(it);
    return top;
  };
  const auto touch_name = [&](const ScreenRecord::Touch& a) {
    for (size_t i = 0; i < r.layers.size(); ++i)
      if (r.layers[i].layer == a.owner) return r.NameOf(static_cast<int>(i));
    return std::string(a.owner != nullptr ? "(hidden layer)" : "(area)");
  };
  // Whether an area is seen counts what its mask shows; which of two areas lies on top does not count a
  // picture inside a mask (a list's tile scrolled under the bar above the list shows only inside the
  // list, so it lies over nothing of the bar).
  std::vector<long> tops, seen;
  for (const auto& a : r.touches) seen.push_back(top_of(a, true)), tops.push_back(top_of(a, false));
  for (size_t i = 0; i < r.touches.size(); ++i) {
    const auto& a = r.touches[i];
    if (a.box.Area() >= screen_area * 0.9f || a.box.Area() <= 0) continue;
    if (seen[i] < 0)
      out.push_back("(c) touch area " + touch_name(a) + " " + a.box.Str() + " answers but is not drawn");
  }
  for (size_t i = 0; i < r.touches.size(); ++i) {
    for (size_t j = i + 1; j < r.touches.size(); ++j) {
      const auto &a = r.touches[i], &b = r.touches[j];
      if (a.box.Area() >= screen_area * 0.9f || b.box.Area() >= screen_area * 0.9f) continue;
      // One area asked twice (by its layer and by its box) is one area.
      if (a.box.Outside(b.box) <= 1 && b.box.Outside(a.box) <= 1) continue;
      // A control inside another (a slider's knob on its track, a button on a tile) is the screen's own
      // order of asking: only areas that overlap in part mislead.
      if (b.box.Outside(a.box) <= 1 || a.box.Outside(b.box) <= 1) continue;
      if (a.box.Overlap(b.box) < std::min(a.box.Area(), b.box.Area()) * 0.1f) continue;
      if (tops[j] > tops[i] && tops[j] >= 0)
        out.push_back("(c) touch area " + touch_name(a) + " " + a.box.Str() + " takes the taps of " +
                      touch_name(b) + " " + b.box.Str() + ", which is drawn over it");
    }
  }

  // (d) the header bar whole on screen and not drawn over.
  if (o.header != nullptr) {
    for (const Item& h : r.items) {
      if (!drawn(h) || r.RootOf(h.owner) != o.header) continue;
      if (h.box.Outside(screen) > 1)
        out.push_back("(d) header " + quote(h) + " " + r.NameOf(h.owner) + " " + h.box.Str() +
                      " is cut by the screen edge");
      if (h.text) continue;
      for (const Item& c : r.items) {
        if (!opaque(c) || c.order <= h.order || r.RootOf(c.owner) == o.header || level_of(c) != level_of(h))
          continue;
        if (c.box.Overlap(h.box) < h.box.Area() * 0.2f) continue;
        out.push_back("(d) header " + r.NameOf(h.owner) + " " + h.box.Str() + " is covered by " +
                      r.NameOf(c.owner) + " " + c.box.Str());
        break;
      }
    }
  }
  return out;
}

inline std::string JoinFindings(const std::vector<std::string>& f) {
  std::string s;
  for (const auto& l : f) s += "  " + l + "\n";
  return s;
}

}  // namespace QvTest

/*
 * Edits the sort key and direction directly in the live settings record, so the record itself
 * holds the pending choice. The constructor keeps a copy of both values, a tap writes the new
 * value, and the Change methods light the buttons from the record. Leaving by select saves the
 * record, and leaving by cancel writes the copies back. Result tells the opener which of the two
 * happened once the popup is done.
 */
#include "home/popups/sort_window.h"

#include "data/ids/ae_id.h"
#include "data/settings/save_load.h"
#include "framework/ae/ae_player.h"
#include "framework/draw/graphic.h"
#include "home/popups/scroll_view_window.h"

namespace Popup {

using L = AeId::Sort;

SortWindow::SortWindow(Token t, std::shared_ptr<Qv::AePlayer> ae) : BaseWindow(t), ae_(std::move(ae)) {
  // The copies must be taken here, before a tap can alter the record; cancel has no other source
  // for the old values.
  const SaveValue& v = SaveLoad::Data();
  sort_type_back_ = v.SortType;
  is_descending_order_back_ = v.IsDescendingOrder;
}

void SortWindow::ChangeSortButton() {
  const int current = static_cast<int>(SaveLoad::Data().SortType);
  for (int i = 0; i < SORT_TYPE_COUNT; ++i) {
    // The on and off layers of a key are neighbours, counted downwards: key 0 uses 15 and 14, key
    // 4 uses 7 and 6.
    Qv::AeLayer* on = ae_->Item(OnLayer(i));
    on->Visible = on->Active = i == current;
  }
}

void SortWindow::ChangeOrderButton() {
  const bool des = SaveLoad::Data().IsDescendingOrder;
  Qv::AeLayer* as_on = ae_->Item(L::AsSortButtonOn);
  Qv::AeLayer* des_on = ae_->Item(L::DesSortButtonOn);
  as_on->Visible = as_on->Active = !des;
  des_on->Visible = des_on->Active = des;
}

bool SortWindow::SortButtonTap() {
  SaveValue& v = SaveLoad::Data();
  for (int i = 0; i < SORT_TYPE_COUNT; ++i) {
    // A tap on the key already in use is no change, so it returns false and Update plays no sound.
    if (ae_->Item(OffLayer(i))->Tap() && i != static_cast<int>(v.SortType)) {
      v.SortType = static_cast<Home::CharaSelComBaseSortType>(i);
      return true;
    }
  }
  return false;
}

bool SortWindow::OrderButtonTap() {
  SaveValue& v = SaveLoad::Data();
  if (ae_->Item(L::AsSortButtonOff)->Tap() && v.IsDescendingOrder) {
    v.IsDescendingOrder = false;
    return true;
  }
  if (ae_->Item(L::DesSortButtonOff)->Tap() && !v.IsDescendingOrder) {
    v.IsDescendingOrder = true;
    return true;
  }
  return false;
}

void SortWindow::Update() {
  switch (state_) {
    case State::START:
      if (!ReadyToStart(ae_)) return;
      ChangeSortButton();
      ChangeOrderButton();
      ae_->Loop = true;
      ae_->Play();
      state_ = State::MAIN;
      break;
    case State::MAIN:
      // One branch runs per update, and cancel is tested first, so it wins over any other tap in
      // the same frame.
      if (ae_->Item(L::ButtonCansell)->Tap()) {
        PlayDecision();
        SaveValue& v = SaveLoad::Data();
        v.SortType = sort_type_back_;
        v.IsDescendingOrder = is_descending_order_back_;
        result_ = false;
        SetDone(true);
        state_ = State::NONE;
      } else if (ae_->Item(L::ButtonSelect)->Tap()) {
        SaveLoad::Save();
        PlayDecision();
        result_ = true;
        SetDone(true);
        state_ = State::NONE;
      } else if (SortButtonTap()) {
        PlaySelect();
        ChangeSortButton();
      } else if (OrderButtonTap()) {
        PlaySelect();
        ChangeOrderButton();
      }
      break;
    case State::NONE:
      break;
  }
}

void SortWindow::Disp() {
  DispOn(ae_, static_cast<int>(Qv::Layer::LOADER));
}

void SortWindow::Delete() {
  ae_.reset();
}

}  // namespace Popup

/*
 * Gathers the project names, screen size and the input, text, loading and sound values as static
 * members, read through the class name without an object. The constexpr values are fixed at
 * compile time, so code that uses one must be rebuilt after a change. The one std::string is
 * ordinary mutable state, and a reader sees whatever was last assigned to it.
 */
#pragma once
// Build constants shared by the framework and the game. Only RES_VERSION changes at run time
// (the server's version check sets it during start-up).

#include <cstdint>
#include <string>

namespace Qv {

class Define {
 public:
  static constexpr const char* PROJECT = "kelmo2";
  static constexpr const char* PROJECT_DEV = "kelmo2-dev";
  static constexpr const char* PROJECT_JP = "雲海疾";
  static constexpr const char* VERSION = "1.0";
  // Being inline, this is one string shared by every file that includes the header, with no
  // separate definition in a .cpp.
  static inline std::string RES_VERSION = "1.0";

  // Sys::Create passes this to the host as the target rate. Sys::FramesOf counts with its own
  // literal 60, so changing this value alone leaves the frame counts as they are.
  static constexpr int FRAME_RATE = 60;
  static constexpr float DISP_W = 1920.0f;
  static constexpr float DISP_H = 1080.0f;
  static constexpr uint32_t BACK_COLOR = 0x000000FF;
  static constexpr bool THREE_D_CAMERA = true;
  static constexpr float THREE_D_FAR = 2666.5027f;

  static constexpr int MAX_TOUCH = 2;
  static constexpr float LONG_TAP_TIME = 1.0f;
  static constexpr float TAP_OVER_LENGTH = 64.0f;
  static constexpr float FLICK_LENGTH = 16.0f;

  static constexpr int TEXT_SIZE = 32;
  static constexpr const char* TEXT_FONT_FILE = "Font/DFMaruGothicStdN-W9";
  static constexpr int TEXT_LINE_MAX = 50;

  static constexpr int AE_SKIP_FRAME = 4;
  static constexpr uint32_t AE_BUTTON_ON = 0xFFFFFFFF;
  static constexpr uint32_t AE_BUTTON_OFF = 0xFFFFFFFF;

  static constexpr int SOUND_SE_MAX = 8;
  static constexpr int MAX_VOICE_CHANNEL = 8;

  static constexpr int LOADER_MAX = 4;
  static constexpr int LOADER_READER_MAX = 4;
  static constexpr int LOADER_LOADING_MAX = 8;
  static constexpr int INSTALL_SPEED = 4;  // thread priority "high"

  static constexpr float BGM_VOLUME = 0.5f;
  static constexpr float SE_VOLUME = 0.5f;
  static constexpr float VOICE_VOLUME = 0.5f;
  static constexpr float BGM_OFF = 0.0f;
  static constexpr float SE_OFF = 0.0f;
  static constexpr float VOICE_OFF = 0.0f;
  static constexpr float FADE_TIME = 0.5f;

  static constexpr int CHARA_TYPE_MAX = 3;
};

}  // namespace Qv

#pragma once
// Loader::Banner: banner images by file name and commit id. A copy in the store folder "Banner" that is
// known to hold the named commit is read from disk; otherwise the image is downloaded from the banner
// server (BannerUrl + commit + "/" + file), checked to decode, and kept as the new copy (written
// atomically). Within one scene a file name gives the same BannerTex. Main thread only; the file read,
// the decode and the write run on the thread pool.

#include <map>
#include <memory>
#include <string>
#include <string_view>

class BannerTex;

namespace Loader {

class Banner {
 public:
  // Records the commit in the index, then returns the scene's texture for the file, or a new one (not
  // Ready) cached at once and filled by a queued request. The name is reduced to its last path part;
  // a name with nothing safe left or a commit id that is not a plain token gives a texture that is
  // Failed at once, and nothing is recorded or fetched.
  static std::shared_ptr<BannerTex> LoadAsync(std::string_view file, std::string_view commit_id);

  static void Init();
  static void ChangeScene();
  static void OnDestroy();
  static void Clear(const std::string& filename);

  // The cached texture of a file in this scene, or null (tests).
  static std::shared_ptr<BannerTex> Cached(const std::string& filename);

 private:
  class Request;
  static inline std::unique_ptr<std::map<std::string, std::shared_ptr<BannerTex>, std::less<>>> dic_;
};

}  // namespace Loader

// Replays every seed of each fuzz target and every known-bad fixture through
// all the targets. A target aborts (or a sanitizer stops the run)
// when a decoder misbehaves, so reaching the end means every input passed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Each target defines the same libFuzzer entry point, so all of them can be linked into one
// program only because every one gets a name of its own here.
extern "C" int zudori_fuzz_png(const uint8_t* data, size_t size);
extern "C" int zudori_fuzz_jpeg(const uint8_t* data, size_t size);
extern "C" int zudori_fuzz_gif(const uint8_t* data, size_t size);
extern "C" int zudori_fuzz_bmp(const uint8_t* data, size_t size);
extern "C" int zudori_fuzz_gfml(const uint8_t* data, size_t size);
extern "C" int zudori_fuzz_markup_image(const uint8_t* data, size_t size);
extern "C" int zudori_fuzz_template(const uint8_t* data, size_t size);
extern "C" int zudori_fuzz_image_load(const uint8_t* data, size_t size);
extern "C" int zudori_fuzz_line_chart(const uint8_t* data, size_t size);
extern "C" int zudori_fuzz_truetype_subset(const uint8_t* data, size_t size);
extern "C" int zudori_fuzz_cff_subset(const uint8_t* data, size_t size);
extern "C" int zudori_fuzz_image_map(const uint8_t* data, size_t size);

namespace {

using Target = int (*)(const uint8_t*, size_t);

// The format string serves twice: as the label in the printed log and as the name of the folder
// under the corpus that holds the target's seeds.
struct FuzzTarget {
  const char* format;
  Target run;
  // Fixture folders whose files are seeds too (a null entry ends the list).
  const char* fixtureSeeds[3] = {nullptr, nullptr, nullptr};
};

// A new target needs a declaration above, an entry here and at least one seed in its corpus folder
// or in a listed fixture folder, since a target without seeds fails the run.
constexpr FuzzTarget kTargets[] = {
    {"png", zudori_fuzz_png},
    {"jpeg", zudori_fuzz_jpeg},
    {"gif", zudori_fuzz_gif},
    {"bmp", zudori_fuzz_bmp},
    {"gfml", zudori_fuzz_gfml},
    {"markup_image", zudori_fuzz_markup_image},
    {"template", zudori_fuzz_template},
    {"image_load", zudori_fuzz_image_load},
    {"line_chart", zudori_fuzz_line_chart},
    {"truetype_subset", zudori_fuzz_truetype_subset, {"fonts", nullptr, nullptr}},
    {"cff_subset", zudori_fuzz_cff_subset},
    {"image_map", zudori_fuzz_image_map},
};

// Takes regular files directly inside the folder, not those in subfolders. With the error code
// passed in, a folder that can't be opened gives an empty list instead of an exception, and main
// counts that as a failure.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void replay(const FuzzTarget& target, const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = readFile(path);
  std::printf("%s <- %s (%zu bytes)\n", target.format, path.filename().c_str(), bytes.size());
  // Flushed before the target runs, because an abort would lose buffered output. The last line
  // printed then names the input that stopped the run.
  std::fflush(stdout);
  // A null pointer for an empty file, as libFuzzer may pass.
  target.run(bytes.empty() ? nullptr : bytes.data(), bytes.size());
}

}  // namespace

int main() {
  const std::filesystem::path corpus = ZUDORI_FUZZ_CORPUS;
  const std::vector<std::filesystem::path> bad = filesIn(std::filesystem::path(ZUDORI_TEST_FIXTURES) / "bad");
  int replayed = 0;
  // Counts only missing inputs. A target that breaks a promise ends the process and never gets as
  // far as this counter.
  int failed = 0;
  for (const FuzzTarget& target : kTargets) {
    std::vector<std::filesystem::path> seeds = filesIn(corpus / target.format);
    for (const char* folder : target.fixtureSeeds) {
      if (!folder) break;
      for (const auto& path : filesIn(std::filesystem::path(ZUDORI_TEST_FIXTURES) / folder))
        if (path.extension() != ".md") seeds.push_back(path);
    }
    // Without this, a wrong corpus path or an emptied folder would look like a pass.
    if (seeds.empty()) {
      std::printf("no seeds for %s in %s\n", target.format, corpus.c_str());
      ++failed;
    }
    for (const auto& path : seeds) {
      replay(target, path);
      ++replayed;
    }
    // Every target gets every bad file, whatever its format, so a decoder also meets data meant
    // for another one.
    for (const auto& path : bad) {
      replay(target, path);
      ++replayed;
    }
  }
  if (bad.empty()) {
    std::printf("no known-bad fixtures found\n");
    ++failed;
  }
  std::printf("%d passed, %d failed\n", replayed, failed);
  return failed == 0 ? 0 : 1;
}

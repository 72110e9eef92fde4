// Renders every sound listed in the manifest and encodes it as Ogg Vorbis with sox.
//   sound_gen <manifest> <output dir> [sox]
#include "recipes.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

// posix_spawnp takes the environment as an argument, so the encoder inherits this program's
// variables through this pointer.
extern char **environ;

namespace {

struct Item
{
    std::string path;
    std::string recipe;
    int variant = 0;
};

// Derives the seed from the recipe name and variant alone, so an entry gets the same seed
// whichever thread renders it and wherever it stands in the manifest. The arithmetic wraps at 32
// bits, and the variant goes in last as 1, 7920 or 15839 for variants 0, 1 and 2. Changing this
// changes the random choices in the rendered sounds.
uint32_t seed_of(const std::string &recipe, int variant)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : recipe)
        h = (h ^ c) * 16777619u;
    return h ^ uint32_t(variant * 7919 + 1);
}

bool write_wav(const std::string &path, const synth::Mix &mix)
{
    std::ofstream out(path, std::ios::binary);
    if (!out)
        return false;
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char *>(&v), 2); };
    // A frame is two channels of two bytes. The RIFF size adds the 36 header bytes that come after
    // that field, and the integers go out in host byte order, so the layout relies on a
    // little-endian host.
    const uint32_t data_bytes = uint32_t(mix.size() * 4);
    out.write("RIFF", 4);
    u32(36 + data_bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(synth::SR);
    u32(synth::SR * 4);
    u16(4);
    u16(16);
    out.write("data", 4);
    u32(data_bytes);
    for (size_t i = 0; i < mix.size(); ++i) {
        for (float s : {mix.l[i], mix.r[i]}) {
            // Values beyond full scale would wrap when narrowed to 16 bits, so they are clamped
            // first: 1.5 is written as 32767.
            const float c = std::clamp(s, -1.0f, 1.0f);
            u16(uint16_t(int16_t(std::lrint(c * 32767.0f))));
        }
    }
    return bool(out);
}

// Starts args[0], searched for on PATH, and waits for it; a non-zero exit or a death by signal
// gives false. No shell is involved, so spaces in paths need no quoting. The argv pointers borrow
// from args, which must not be empty.
bool run(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait, so EINTR repeats it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::cerr << "usage: sound_gen <manifest> <output dir> [sox]\n";
        return 2;
    }
    const std::filesystem::path out_dir = argv[2];
    const std::string sox = argc > 3 ? argv[3] : "sox";

    std::map<std::string, recipes::Recipe> book;
    recipes::add_sfx(book);
    recipes::add_music(book);
    recipes::add_cave(book);

    std::ifstream manifest(argv[1]);
    if (!manifest) {
        std::cerr << "sound_gen: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<Item> items;
    std::string line;
    int line_no = 0;
    while (std::getline(manifest, line)) {
        ++line_no;
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Item item;
        if (!(fields >> item.path >> item.recipe >> item.variant)) {
            std::cerr << "sound_gen: " << argv[1] << ":" << line_no << ": expected <path> <recipe> <variant>\n";
            return 1;
        }
        // Workers look recipes up with book.at, which throws on a missing key, so unknown names
        // must stop here, before a thread starts.
        if (!book.count(item.recipe)) {
            std::cerr << "sound_gen: " << argv[1] << ":" << line_no << ": unknown recipe " << item.recipe << "\n";
            return 1;
        }
        // Two dots are refused anywhere, even inside a name such as a..b. front() is valid because
        // a successful extraction leaves at least one character.
        if (item.path.find("..") != std::string::npos || item.path.front() == '/') {
            std::cerr << "sound_gen: " << argv[1] << ":" << line_no << ": path must stay inside the output folder\n";
            return 1;
        }
        items.push_back(item);
    }

    // next gives each index to one thread. After a failure no new item is begun, but items already
    // in progress run to their end.
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex log;
    auto worker = [&] {
        for (size_t i = next++; i < items.size() && !failed; i = next++) {
            const Item &item = items[i];
            const recipes::Recipe &recipe = book.at(item.recipe);
            synth::Rng rng(seed_of(item.recipe, item.variant));
            synth::Mix mix = recipe.render(item.variant, rng);
            mix.normalise(recipe.peak_db);
            const std::filesystem::path target = out_dir / item.path;
            std::filesystem::create_directories(target.parent_path());
            // Both temporary files sit beside the target, so a half-encoded file never carries the
            // final name and the rename stays within one folder.
            const std::string wav = target.string() + ".tmp.wav";
            const std::string ogg_tmp = target.string() + ".tmp.ogg";
            const bool ok = write_wav(wav, mix) && run({sox, "-q", wav, "-C", "3", ogg_tmp});
            std::filesystem::remove(wav);
            std::error_code ec;
            if (ok)
                std::filesystem::rename(ogg_tmp, target, ec);
            if (!ok || ec) {
                std::filesystem::remove(ogg_tmp, ec);
                std::lock_guard<std::mutex> lock(log);
                std::cerr << "sound_gen: could not write " << target << "\n";
                failed = true;
            }
        }
    };
    std::vector<std::thread> pool;
    // hardware_concurrency may return 0, in which case max still gives one thread; min caps the
    // pool at six.
    const unsigned jobs = std::max(1u, std::min(6u, std::thread::hardware_concurrency()));
    for (unsigned j = 0; j < jobs; ++j)
        pool.emplace_back(worker);
    // The workers refer to locals of main, so they are joined before failed is read and before
    // those locals go away.
    for (auto &t : pool)
        t.join();
    if (failed)
        return 1;
    std::cout << "sound_gen: " << items.size() << " sounds in " << out_dir << "\n";
    return 0;
}

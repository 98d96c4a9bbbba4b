// The text file as the text manager loads it, then lookups of its keys, plain and with a
// number filled in.
#include <unistd.h>

#include <cjson/cJSON.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzWorld.h"
#include "engine/base/FileUtils.h"
#include "services/ZoTextManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpWorld();
    // The fuzzed file is found before the shipped one.
    static const std::string folder = [] {
        std::string dir = (std::filesystem::temp_directory_path() / ("brawnly-fuzz-texts-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir + "/text");
        bw::FileUtils::getInstance()->addSearchPath(dir, true);
        return dir;
    }();
    std::ofstream(folder + "/" + ZoTextManager::kTextFile, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ZoTextManager::destroyInstance();
    ZoTextManager* texts = ZoTextManager::getInstance();
    texts->getTextCount();
    // Keys as the game asks for them, and every key the file itself holds (cJSON walks it
    // independently of the manager's own parser).
    for (const char* key : {"str_btn_play", "str_desc_reqchap%d", "str_desc_reqchap2", "", "%d"}) {
        texts->getStringForKey(key);
        texts->getStringForKey(key, -2147483647 - 1);
        texts->getStringForKey(key, 42);
    }
    if (cJSON* root = cJSON_ParseWithLength(reinterpret_cast<const char*>(data), size)) {
        int n = 0;
        for (const cJSON* item = root->child; item && n < 64; item = item->next, ++n) {
            if (!item->string) continue;
            texts->getStringForKey(item->string);
            texts->getStringForKey(item->string, n * 1000003);
        }
        cJSON_Delete(root);
    }
    return 0;
}

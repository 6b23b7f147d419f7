// Any bytes as a JSON file of ours: parsed with positions or refused with one, never a crash.
#include <cstdint>
#include <string>

#include "engine/io/JsonDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine::JsonDocument doc;
    std::string error;
    if (doc.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", error))
        (void)doc.Where(doc.root());
    return 0;
}

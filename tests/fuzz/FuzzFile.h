/*
 * Keeps a temporary file whose name includes the process id, so fuzzers running side by side do
 * not overwrite each other's input. Write replaces the whole content and returns the path for the
 * reader; the destructor deletes the file.
 */
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// One scratch file per fuzzer process, for readers that take a path.
class FuzzFile {
public:
    explicit FuzzFile(const std::string& name)
        : path((std::filesystem::temp_directory_path() /
                ("quorvane-fuzz-" + std::to_string(::getpid()) + "-" + name))
                   .string()) {}
    ~FuzzFile() { std::remove(path.c_str()); }
    const std::string& Write(const uint8_t* data, size_t size) const {
        if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
        return path;
    }
    const std::string path;
};

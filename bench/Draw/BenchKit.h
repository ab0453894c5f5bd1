#ifndef TOLKMAPS_BENCH_BENCHKIT_H
#define TOLKMAPS_BENCH_BENCHKIT_H

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "GLTestContext.h"
#include "KitStart.h"
#include "StoreService.h"

// The kit started once for a frame benchmark program, against the map
// service that the environment names as for tolkmaps-render
// (TOLKMAPS_CONFIG_HOST, TOLKMAPS_CONSUMER_KEY, TOLKMAPS_CONSUMER_SECRET,
// TOLKMAPS_CA_FILE), else against the map service started here on the demo
// store, with an EGL surface of the size the first caller asks for.
class BenchKit {
public:
    static BenchKit& get(int width, int height) {
        static BenchKit kit(width, height);
        return kit;
    }
    // The start-up status: 0 when the kit is ready.
    int status() const { return m_status; }
    const std::string& error() const { return m_error; }
    const std::string& renderer() const { return m_renderer; }

private:
    BenchKit(int width, int height) : m_context(width, height) {
        if (!m_context.isValid()) {
            m_status = -1;
            m_error = "no EGL context: " + m_context.error();
            return;
        }
        m_renderer = m_context.renderer();
        std::printf("GL_RENDERER: %s\n", m_renderer.c_str());
        KitStart::Options options = KitStart::fromEnvironment(326);
        if (options.configHost.empty() && !serveDemoStore(&options)) return;
        m_cacheDir = std::filesystem::temp_directory_path() /
                     ("tolkmaps-frame-bench-" + std::to_string(width) + "x" + std::to_string(height));
        std::filesystem::create_directories(m_cacheDir);
        m_status = KitStart::start(options, m_cacheDir.string());
        if (m_status != 0) m_error = "the kit did not start (status " + std::to_string(m_status) + ")";
    }
    ~BenchKit() { std::filesystem::remove_all(m_cacheDir); }

    // Starts the map service on the demo store and points `options` at it.
    bool serveDemoStore(KitStart::Options* options) {
        try {
            m_service = std::make_unique<StoreService>(kDemoStore);
        } catch (const std::exception& error) {
            m_status = -1;
            m_error = std::string("no map service on the demo store (scripts/demo-data): ") + error.what();
            return false;
        }
        *options = KitStart::against(*m_service, options->dpi);
        return true;
    }

    GLTestContext m_context;
    std::unique_ptr<StoreService> m_service;
    std::filesystem::path m_cacheDir;
    int m_status = 0;
    std::string m_error;
    std::string m_renderer;
};

#endif

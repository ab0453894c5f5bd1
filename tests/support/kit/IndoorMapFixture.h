#ifndef TOLKMAPS_TESTS_INDOORMAPFIXTURE_H
#define TOLKMAPS_TESTS_INDOORMAPFIXTURE_H

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "FixtureStore.h"
#include "FixtureTile.h"
#include "IndoorDetailFixture.h"
#include "KitStart.h"
#include "NativeBridge.h"
#include "StoreService.h"
#include "UnitConvertor.h"
#include "VeltarEngine.h"

// A kit started for indoor frames: a store of land tiles around `centre` on
// levels 16 and 17, the indoor detail files of a five-floor building (id 7,
// about 60 m square) centred there and of a larger building without floors
// (id 3) around it, and the shipped "day" design set with rows for the
// indoor categories at level 17. The detail files and designs lie in a
// fresh folder that is the kit's data path. With `dataPath` given, the kit
// serves "tiles.sqlite" of that folder and reads its detail files instead.
class IndoorMapFixture {
public:
    static constexpr uint64_t kBuildingId = 7;
    static constexpr uint64_t kNoFloorsId = 3;
    static constexpr double kBuildingSide = 8000.0;
    // Colours of the indoor rows (RGBA).
    static constexpr const char* kFloorColour = "176|208|255|255";
    static constexpr const char* kRoomColour = "255|190|120|255";

    IndoorMapFixture(const qiv::LatLng& centre, int width, int height, const std::string& dataPath = "") {
        char folder[] = "/tmp/tolkmaps-indoor-XXXXXX";
        if (!mkdtemp(folder)) throw std::runtime_error("no scratch folder");
        m_folder = folder;
        std::string store = dataPath + "/tiles.sqlite";
        std::string data = dataPath;
        if (dataPath.empty()) {
            store = m_folder + "/tiles.sqlite";
            data = m_folder;
            writeStore(centre, width, height, store);
            writeDetail(centre, width, height, data);
            writeDesigns(m_folder + "/designs");
        }
        m_service = std::make_unique<StoreService>(store);
        KitStart::Options options = KitStart::against(*m_service, 326);
        options.dataPath = data;
        options.userDesignPath = dataPath.empty() ? m_folder + "/designs" : "";
        std::filesystem::create_directories(m_folder + "/cache");
        m_status = KitStart::start(options, m_folder + "/cache");
    }
    ~IndoorMapFixture() {
        m_service.reset();
        std::filesystem::remove_all(m_folder);
    }
    IndoorMapFixture(const IndoorMapFixture&) = delete;
    IndoorMapFixture& operator=(const IndoorMapFixture&) = delete;

    int status() const { return m_status; }
    std::string serverOutput() const { return m_service ? m_service->serverOutput() : std::string(); }

    // The sorted keys of the view of `centre` on `level`.
    static std::vector<std::string> visibleKeys(const qiv::LatLng& centre, int level, int width, int height) {
        qiv::VeltarEngine engine("indoor-visible-keys");
        engine.setWindowSize(width, height);
        engine.setPosition(qiv::CameraPosition(centre, level, 0, 0), 0, 0, qiv::Point(width / 2, height / 2));
        return engine.getVisibleQuadKeys();
    }

    // A store of land tiles of the views of `centre` on levels 16 and 17.
    static void writeStore(const qiv::LatLng& centre, int width, int height, const std::string& path) {
        std::vector<std::unique_ptr<FixtureTile>> tiles;
        std::vector<FixtureTile*> stored;
        for (int level : {16, qiv::VeltarEngine::kIndoorLevel}) {
            for (const std::string& key : visibleKeys(centre, level, width, height)) {
                tiles.push_back(std::make_unique<FixtureTile>(key));
                stored.push_back(&tiles.back()->fill("land"));
            }
        }
        FixtureStore::write(path, stored);
    }

    // Detail files of the two buildings: every visible level-17 tile their
    // boxes touch gets them.
    static void writeDetail(const qiv::LatLng& centre, int width, int height, const std::string& dataPath) {
        const qiv::PointLF middle = IndoorDetailFixture::world(centre);
        const auto building = IndoorDetailFixture::fiveFloors(kBuildingId, middle, kBuildingSide);
        const auto noFloors = IndoorDetailFixture::withoutFloors(kNoFloorsId, middle, kBuildingSide * 2);
        for (const std::string& key : visibleKeys(centre, qiv::VeltarEngine::kIndoorLevel, width, height)) {
            double x = 0;
            double y = 0;
            qiv::UnitConvertor::QuadKey2FourByte(key, &x, &y);
            const double side = qiv::UnitConvertor::getQuadSize(static_cast<int>(key.size()));
            const bool touches = noFloors.maximum.x >= x && noFloors.minimum.x <= x + side &&
                                 noFloors.maximum.y >= y && noFloors.minimum.y <= y + side;
            if (touches) IndoorDetailFixture(key).add(noFloors).add(building).write(dataPath);
        }
    }

private:
    // The shipped day table with its indoor rows replaced by ones in colours
    // that tell floor, room and land apart at a glance.
    static void writeDesigns(const std::string& folder) {
        std::filesystem::create_directories(folder);
        std::ifstream shipped(TOLKMAPS_SOURCE_DIR "/data/designs/day", std::ios::binary);
        std::stringstream table;
        std::string row;
        while (std::getline(shipped, row)) {
            if (row.find(",indoor_") == std::string::npos) table << row << '\n';
        }
        table << ",3,indoor_floor,17," << kFloorColour << ",,0|0\r\n"
              << ",3,indoor_room,17," << kRoomColour << ",,0|0\r\n"
              << ",3,indoor_corridor,17,236|236|236|255,,0|0\r\n"
              << ",2,indoor_wall,17,90|90|110|255,3,0|0|0,0|0,\r\n"
              << ",1,indoor_poi,17,0|0,0,,jpn,NotoSansCJKjp-Bold,60|60|60|255,24,,,,,,255|255|255|255,4,0,1,,\r\n";
        std::ofstream(folder + "/day", std::ios::binary) << table.str();
    }

    std::string m_folder;
    std::unique_ptr<StoreService> m_service;
    int m_status = -1;
};

// The floor reports the engine sends for map `engineId`, recorded while this
// lives (frames call the bridge on the drawing thread, here the test's own).
class FloorReportRecorder {
public:
    struct Report {
        std::map<int, int> floors;
        int selected;
    };

    explicit FloorReportRecorder(const std::string& engineId) {
        qiv::NativeBridge::setFloorHandler([this, engineId](const std::string& id, const std::map<int, int>& floors,
                                                            int selected, const std::vector<qiv::BuildingInfo>&) {
            if (id == engineId) m_reports.push_back({floors, selected});
        });
    }
    ~FloorReportRecorder() { qiv::NativeBridge::setFloorHandler(nullptr); }
    FloorReportRecorder(const FloorReportRecorder&) = delete;
    FloorReportRecorder& operator=(const FloorReportRecorder&) = delete;

    const std::vector<Report>& reports() const { return m_reports; }

private:
    std::vector<Report> m_reports;
};

#endif

#pragma once

#include <array>
#include <string_view>

namespace scenario {

// The ship's content as the setup registers it, in registration order.

struct ItemEntry {
    std::string_view name;
    std::string_view title;
};

// Registered with no icon: each item's icon is the art symbol of the item's own name.
inline constexpr std::array<ItemEntry, 12> kItems{{
    {"itemHose", "Hose"},
    {"itemInsulatingTape", "Insulating tape"},
    {"itemInsulatingTapeWWires", "Insulating tape with wires"},
    {"itemLever", "Lever"},
    {"itemMagneticPatch", "Magnetic patch"},
    {"itemMicrophone", "Microphone"},
    {"itemMicrophoneWWires", "Microphone with wires"},
    {"itemRadioFrequency", "Radio frequency"},
    {"itemRingPump", "Ring pump"},
    {"itemRingPumpWHose", "Ring pump with hose"},
    {"itemSafeCode", "Safe code"},
    {"itemWires", "Wires"},
}};

struct CombinationEntry {
    std::string_view result;
    std::array<std::string_view, 2> materials;
};

inline constexpr std::array<CombinationEntry, 2> kCombinations{{
    {"itemRingPumpWHose", {"itemRingPump", "itemHose"}},
    {"itemMicrophoneWWires", {"itemMicrophone", "itemWires"}},
}};

// An empty link means no way, and no arrow, in that direction.
struct ViewEntry {
    std::string_view name;
    std::string_view left;
    std::string_view right;
    std::string_view back;
};

inline constexpr std::array<ViewEntry, 9> kViews{{
    {"view_01", "view_02", "view_03", ""},
    {"view_02", "", "view_01", ""},
    {"view_03", "view_01", "", ""},
    {"view_04", "view_07", "view_05", "view_01"},
    {"view_05", "view_04", "", ""},
    {"view_06", "", "", "view_02"},
    {"view_07", "", "view_04", ""},
    {"view_08", "", "", "view_05"},
    {"view_09", "", "", "view_04"},
}};

inline constexpr std::string_view kFirstView = "view_01";

}  // namespace scenario

/*
 * Chooses what a Stop does, first by device and then, for 3GP and PMP, by the item's status:
 * whether to send "q" to the converter and which output files to delete. Devices not listed get an
 * empty StopCleanup, so nothing is stopped or deleted for them.
 */
#include "runner/stop_cleanup.h"

#include "profiles/device_table.h"
#include "profiles/source_item.h"

namespace {

StopCleanup ThreeGpCleanup(int type3gp, int status) {
    switch (status) {
    case kStatusConverting:
        return {true, {"_temp.3gp"}};
    case kStatusExporting:
        // While exporting, the second file depends on the 3GP type: kType3gp2Aac gets
        // "_temp_2.3g2", any other type ".3gp".
        return {false, {"_temp.3gp", type3gp == kType3gp2Aac ? "_temp_2.3g2" : ".3gp"}};
    case kStatusChanging:
        return {false, {"_temp.3gp", "_temp_2.3g2", ".3g2"}};
    default:
        return {};
    }
}

StopCleanup PmpCleanup(int status) {
    StopCleanup cleanup{false, {"_temp.mp3", "_temp.avi"}};
    if (status == kStatusConverting)
        cleanup.stopConverter = true;
    else if (status == kStatusMuxingPmp)
        cleanup.suffixes.push_back(".pmp");
    return cleanup;
}

} // namespace

StopCleanup StopCleanupFor(int device, int type3gp, int status) {
    switch (device) {
    case kDevice3gp:
        return ThreeGpCleanup(type3gp, status);
    case kDevicePmp:
        return PmpCleanup(status);
    case kDeviceIpod:
    case kDevicePsp:
    case kDeviceXbox:
    case kDevicePocketPc:
        return {true, {}};
    default:
        return {};
    }
}

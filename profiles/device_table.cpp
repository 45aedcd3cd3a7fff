/*
 * Maps devices and 3GP kinds to the profile files they read and to their display and command-line
 * names, using fixed tables indexed by the enums of device_table.h. Each lookup returns "" or -1
 * for an index outside its table.
 */
#include "profiles/device_table.h"

#include "platform/translate.h"

namespace {

const char* const kFileNames[kProfileFileCount] = {
    "iPod_Profile.ini",     "PSP_Profile.ini",  "3GP_AMR_Profile.ini", "3GP_AAC_Profile.ini",
    "3GP2_AAC_Profile.ini", "Xbox_Profile.ini", "PPC_Profile.ini",     "PMP_Profile.ini",
};

const char* const kType3gpNames[kType3gpCount] = {
    TRANSLATE_NOOP("DeviceTable", "Cell Phone 3GP  files (3GP + AMR)"),
    TRANSLATE_NOOP("DeviceTable", "Cell Phone 3GP  files (3GP + AAC)"),
    TRANSLATE_NOOP("DeviceTable", "Cell Phone 3GP2 files (3GP2 + AAC)"),
};

const char* const kDeviceNames[kDeviceCount] = {"ipod", "psp", "3gp", "xbox", "ppc", "pmp"};

} // namespace

const char* ProfileFileName(int fileIndex) {
    return fileIndex >= 0 && fileIndex < kProfileFileCount ? kFileNames[fileIndex] : "";
}

// The 3GP device spans three files: iPod 0 and PSP 1 keep their number, 3GP kinds 0..2 read files
// 2..4, and Xbox 3, Pocket PC 4 and PMP 5 shift by two to 5..7.
int ProfileFileIndex(int device, int type3gp) {
    switch (device) {
    case kDeviceIpod:
    case kDevicePsp:
        return device;
    case kDevice3gp:
        return type3gp >= kType3gpAmr && type3gp <= kType3gp2Aac ? 2 + type3gp : -1;
    case kDeviceXbox:
    case kDevicePocketPc:
    case kDevicePmp:
        return device + 2;
    default:
        return -1;
    }
}

const char* DeviceName(int device) {
    return device >= 0 && device < kDeviceCount ? kDeviceNames[device] : "";
}

const char* Type3gpName(int type) {
    return type >= 0 && type < kType3gpCount ? kType3gpNames[type] : "";
}

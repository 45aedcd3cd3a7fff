#pragma once

#include <string>

// The six devices of the device bar, in bar order.
enum Device : int {
    kDeviceIpod = 0, // the custom-settings device
    kDevicePsp = 1,
    kDevice3gp = 2,
    kDeviceXbox = 3,
    kDevicePocketPc = 4,
    kDevicePmp = 5,
};
constexpr int kDeviceCount = 6;

// The three kinds of the 3GP device ("Select 3GP Type:").
enum Type3gp : int { kType3gpAmr = 0, kType3gpAac = 1, kType3gp2Aac = 2 };
constexpr int kType3gpCount = 3;
// The entries of "Select 3GP Type:".
const char* Type3gpName(int type);

// Profile files, in file-index order: iPod, PSP, 3GP_AMR, 3GP_AAC, 3GP2_AAC, Xbox, PPC, PMP.
constexpr int kProfileFileCount = 8;
constexpr int kCustomSettingsFile = 0;

// File name of a file index (0 .. 7), without folder.
const char* ProfileFileName(int fileIndex);
// The file a device reads; -1 for a device outside the table.
int ProfileFileIndex(int device, int type3gp);
// True for devices whose profiles are chosen in the profile list (all but the iPod).
inline bool IsListDevice(int device) {
    return device > kDeviceIpod && device < kDeviceCount;
}
// Name of a device as the command line accepts it ("ipod", "psp", "3gp", "xbox", "ppc", "pmp").
const char* DeviceName(int device);

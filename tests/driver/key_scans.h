// The keys the screen tests press, by the scan codes the kit's input takes.
#pragma once

namespace testing_support {

const int kReturnScan = 0x1C;
const int kSpaceScan = 0x39;
const int kScanHome = 0xC7;
const int kScanEnd = 0xCF;
const int kScanLeft = 0xCB;
const int kScanRight = 0xCD;
const int kScanUp = 0xC8;
const int kScanDown = 0xD0;
const int kScanA = 0x1E;
const int kScanS = 0x1F;
const int kScanD = 0x20;
const int kScanF = 0x21;
const int kScanZ = 0x2C;
const int kScanX = 0x2D;
const int kScanC = 0x2E;
// The digit keys of the main row, 0 to 9.
inline int DigitScan(int digit) { return digit == 0 ? 0x0B : 0x01 + digit; }

}  // namespace testing_support

using testing_support::kReturnScan;
using testing_support::kSpaceScan;
using testing_support::kScanHome;
using testing_support::kScanEnd;
using testing_support::kScanLeft;
using testing_support::kScanRight;
using testing_support::kScanUp;
using testing_support::kScanDown;
using testing_support::kScanA;
using testing_support::kScanS;
using testing_support::kScanD;
using testing_support::kScanF;
using testing_support::kScanZ;
using testing_support::kScanX;
using testing_support::kScanC;

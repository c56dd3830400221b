#pragma once

// Messages the host sends to an application's entry point, and its answers.
namespace AcRx {
enum AppMsgCode {
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kInvkSubrMsg = 5,
    kCfgMsg = 6,
    kEndMsg = 7,
    kQuitMsg = 8,
    kSaveMsg = 9,
};

enum AppRetCode {
    kRetOK = 0,
    kRetError = 3,
};
}

namespace Acad {
enum ErrorStatus {
    eOk = 0,
    eNotApplicable = 3,
    eInvalidInput = 5,
    eKeyNotFound = 17,
    eDuplicateKey = 18,
    eNullPtr = 20,
    eNotImplemented = 22,
    eOutOfMemory = 26,
};
}

extern "C" {
// The entry point every application exports as "acrxEntryPoint".
typedef AcRx::AppRetCode (*AcRxEntryPointFn)(AcRx::AppMsgCode message, void* appPacket);
}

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
    // What explode answers for an entity it leaves whole (a spline).
    eNotApplicable = 2,
    eInvalidInput = 5,
    eKeyNotFound = 17,
    eDuplicateKey = 18,
    eNullPtr = 20,
    eNotImplemented = 22,
    eOutOfMemory = 26,
    // Drawing database and entities.
    eNullObjectId = 30,
    eNotInDatabase = 31,
    eAlreadyInDb = 32,
    eWrongDatabase = 33,
    eWasErased = 34,
    eWasOpenForRead = 35,
    eWasOpenForWrite = 36,
    eNotOpenForWrite = 37,
    eWasNotOpenForWrite = 38,
    eOnLockedLayer = 39,
    eWrongObjectType = 40,
    eInvalidIndex = 41,
    eDegenerateGeometry = 42,
    eCannotScaleNonUniformly = 43,
    eNonPlanarEntity = 44,
    eSelfReference = 45,
    eFileAccessErr = 46,
    eDxfReadError = 47,
    eLockViolation = 48,
};
}

extern "C" {
// The entry point every application exports as "acrxEntryPoint".
typedef AcRx::AppRetCode (*AcRxEntryPointFn)(AcRx::AppMsgCode message, void* appPacket);
}

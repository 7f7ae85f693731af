/*
 * Holds the single context that a conversion's steps share, created on first use, and the scope
 * object that publishes settings into it and withdraws them.
 */
#include "convert/tree/ml_context.h"

#include "convert/tree/ml_error.h"
#include "convert/tree/ml_preference.h"

MlConversionContext& MlContext() {
    static MlConversionContext context;
    return context;
}

const CMlPreference& MlCurrentPreference() {
    if (const CMlPreference* published = MlContext().CurrentPreference) {
        return *published;
    }
    static const CMlPreference defaults;
    return defaults;
}

void MlResetConversionContext() {
    MlContext() = MlConversionContext{};
    CMlError::Instance().Clear();
    CMlWarning::GetInstance().Clear();
}

MlConversionScope::MlConversionScope(bool clearReports) {
    if (clearReports) {
        CMlError::Instance().Clear();
        CMlWarning::GetInstance().Clear();
    }
}

// Clears the pointer and does not restore an earlier one, so an outer scope has to publish again
// after a nested one ends. The target values from SetTarget stay in place.
MlConversionScope::~MlConversionScope() { MlContext().CurrentPreference = nullptr; }

void MlConversionScope::Publish(CMlPreference* preference) { MlContext().CurrentPreference = preference; }

void MlConversionScope::SetTarget(int32_t maxSymbolId, uint32_t unknownSymbolColor) {
    MlContext().MaxSymbolId = maxSymbolId;
    MlContext().UnknownSymbolColor = unknownSymbolColor;
}

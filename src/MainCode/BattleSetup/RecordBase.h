// CRecordBase: the base of every record that one mode hands to the next.
#pragma once

class CRecordBase {
public:
    CRecordBase() = default;
    // A payload left in a transition record is deleted through this.
    virtual ~CRecordBase() = default;

    CRecordBase(const CRecordBase&) = default;
    CRecordBase& operator=(const CRecordBase&) = default;
};

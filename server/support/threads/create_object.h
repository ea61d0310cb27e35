// Creating a COM object on a worker thread of its own: the worker joins the
// multithreaded apartment, creates the object and hands its IDispatch back
// marshalled, while the calling thread keeps dispatching its messages.
#ifndef SERVER_SUPPORT_THREADS_CREATE_OBJECT_H_
#define SERVER_SUPPORT_THREADS_CREATE_OBJECT_H_

#include "platform/class_table.h"
#include "platform/com_base.h"
#include "platform/dispatch.h"

namespace maravel {

// A new object of `clsid` (any server context) as a counted IDispatch that
// the caller releases. REQUIRES: the calling thread is in a COM apartment.
// Throws HResultException with the unmarshalling's result when the object
// could not be created or marshalled on the worker.
platform::IDispatch* CreateObjectFromCLSID(const platform::CLSID& clsid);

// The same for a class named by its ProgID or by its identifier in registry
// text form; a name that does not convert throws HResultException with the
// conversion's result.
platform::IDispatch* CreateObjectFromProgID(const platform::OLECHAR* progid);
platform::IDispatch* CreateObjectFromCLSIDString(const platform::OLECHAR* text);

}  // namespace maravel

#endif  // SERVER_SUPPORT_THREADS_CREATE_OBJECT_H_

'''BlueZ mock for the panel's tests.

dbusmock's bluez5 template (adapters, devices, pairing) plus what the panel's serial-port link
needs from bluetoothd: ProfileManager1.RegisterProfile/UnregisterProfile, and
Device1.ConnectProfile/DisconnectProfile that hand a real socket over to the registered
profile's NewConnection before ConnectProfile answers, as bluetoothd does. The socket is
connected to the Unix socket set with SetControllerSocket, where the test serves a simulated
controller board. Like bluetoothd, the mock keeps its own copy of each link until
DisconnectProfile, and a ConnectProfile while that copy is open succeeds without a new hand-over.

Test hooks on org.bluez.Mock: AddSerialDevice, SetControllerSocket, FailNextConnect,
SetConnectDelay, SetDisconnectDelay, DropLink, HandOverCount, RegisteredProfile, SpoofNextConnect,
SpoofResult, RequestDisconnection, ReleaseProfile, DisconnectCount.
'''

import socket

import dbus
from gi.repository import GLib

from dbusmock import mockobject
from dbusmock.templates.bluez5 import (  # noqa: F401  (the mock methods come along)
    BUS_NAME, MAIN_OBJ, SYSTEM_BUS, IS_OBJECT_MANAGER, BLUEZ_MOCK_IFACE, DEVICE_IFACE,
    PROFILE_MANAGER_IFACE, AddAdapter, AddDevice, PairDevice, RemoveAdapter)
from dbusmock.templates import bluez5

PROFILE_IFACE = 'org.bluez.Profile1'

state = {
    'profiles': {},          # profile path -> (owner, uuid, options)
    'controller_socket': None,
    'fail_next': None,       # (error name, message)
    'connect_delay_ms': 0,
    'disconnect_delay_ms': 0,
    'links': {},             # device path -> our copy of the link (a socket object)
    'hand_overs': {},        # device path -> count
    'spoof_next': None,      # device path to offer first on the next ConnectProfile
    'spoof_result': '',
    'disconnects': {},       # device path -> DisconnectProfile calls
}


def load(mock, parameters):
    bluez5.load(mock, parameters)
    manager = mockobject.objects['/org/bluez']
    manager.methods[PROFILE_MANAGER_IFACE]['RegisterProfile'] = (
        'osa{sv}', '', '', RegisterProfile)
    manager.methods[PROFILE_MANAGER_IFACE]['UnregisterProfile'] = (
        'o', '', '', UnregisterProfile)


def _bus():
    return mockobject.objects['/'].bus_name.get_bus()


@dbus.service.method(PROFILE_MANAGER_IFACE, in_signature='osa{sv}', out_signature='',
                     sender_keyword='sender')
def RegisterProfile(_manager, path, uuid, options, sender=None):
    if str(path) in state['profiles']:
        raise dbus.exceptions.DBusException('Already Exists', name='org.bluez.Error.AlreadyExists')
    state['profiles'][str(path)] = (str(sender), str(uuid), dict(options))


@dbus.service.method(PROFILE_MANAGER_IFACE, in_signature='o', out_signature='')
def UnregisterProfile(_manager, path):
    if state['profiles'].pop(str(path), None) is None:
        raise dbus.exceptions.DBusException('Does Not Exist', name='org.bluez.Error.DoesNotExist')


def _profile_for(uuid):
    for path, (owner, registered_uuid, _options) in state['profiles'].items():
        if registered_uuid == uuid:  # bluetoothd compares case-sensitively
            return owner, path
    return None


def _offer(owner, path, device_path, link, on_reply, on_error):
    _bus().call_async(owner, path, PROFILE_IFACE, 'NewConnection', 'oha{sv}',
                      (dbus.ObjectPath(device_path), dbus.types.UnixFd(link.fileno()),
                       dbus.Dictionary({}, signature='sv')),
                      on_reply, on_error)


@dbus.service.method(DEVICE_IFACE, in_signature='s', out_signature='',
                     path_keyword='device_path', async_callbacks=('ok', 'err'))
def ConnectProfile(_device, uuid, device_path=None, ok=None, err=None):
    fail = state['fail_next']
    if fail:
        state['fail_next'] = None
        err(dbus.exceptions.DBusException(fail[1], name=fail[0]))
        return
    profile = _profile_for(str(uuid))
    if profile is None:
        err(dbus.exceptions.DBusException('Does Not Exist', name='org.bluez.Error.DoesNotExist'))
        return
    if device_path in state['links']:
        ok()  # the old link is still open on this side: nothing new is handed over
        return

    def hand_over():
        link = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            link.connect(state['controller_socket'])
        except (OSError, TypeError):
            link.close()
            err(dbus.exceptions.DBusException('br-connection-page-timeout',
                                              name='org.bluez.Error.Failed'))
            return False

        def accepted():
            state['links'][device_path] = link
            state['hand_overs'][device_path] = state['hand_overs'].get(device_path, 0) + 1
            ok()

        def refused(error):
            link.close()
            err(dbus.exceptions.DBusException(str(error), name='org.bluez.Error.Failed'))

        _offer(profile[0], profile[1], device_path, link, accepted, refused)
        return False

    def spoof_then_hand_over():
        other = state['spoof_next']
        state['spoof_next'] = None
        decoy = socket.socketpair()

        def done(result):
            state['spoof_result'] = result
            for s in decoy:
                s.close()
            hand_over()

        _offer(profile[0], profile[1], other, decoy[0], lambda: done(''),
               lambda e: done(e.get_dbus_name()))
        return False

    start = spoof_then_hand_over if state['spoof_next'] else hand_over
    GLib.timeout_add(state['connect_delay_ms'], start)


@dbus.service.method(DEVICE_IFACE, in_signature='s', out_signature='', path_keyword='device_path',
                     async_callbacks=('ok', 'err'))
def DisconnectProfile(_device, _uuid, device_path=None, ok=None, err=None):
    state['disconnects'][device_path] = state['disconnects'].get(device_path, 0) + 1

    def disconnect():
        link = state['links'].pop(device_path, None)
        if link is None:
            err(dbus.exceptions.DBusException('Not Connected',
                                              name='org.bluez.Error.NotConnected'))
            return False
        link.shutdown(socket.SHUT_RDWR)
        link.close()
        ok()
        return False

    if state['disconnect_delay_ms']:
        GLib.timeout_add(state['disconnect_delay_ms'], disconnect)
    else:
        disconnect()


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='sssb', out_signature='o')
def AddSerialDevice(self, adapter, address, name, paired):
    '''A device with the panel's ConnectProfile/DisconnectProfile, paired or not.'''
    path = AddDevice(self, adapter, address, name)
    if paired:
        PairDevice(self, adapter, address, 0x1F00)
    device = mockobject.objects[path]
    device.methods[DEVICE_IFACE]['ConnectProfile'] = ('s', '', '', ConnectProfile)
    device.methods[DEVICE_IFACE]['DisconnectProfile'] = ('s', '', '', DisconnectProfile)
    return dbus.ObjectPath(path)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='s', out_signature='')
def SetControllerSocket(_self, path):
    state['controller_socket'] = str(path)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='ss', out_signature='')
def FailNextConnect(_self, name, message):
    state['fail_next'] = (str(name), str(message))


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='u', out_signature='')
def SetConnectDelay(_self, milliseconds):
    state['connect_delay_ms'] = int(milliseconds)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='u', out_signature='')
def SetDisconnectDelay(_self, milliseconds):
    '''DisconnectProfile answers only after this long, as a busy bluetoothd may.'''
    state['disconnect_delay_ms'] = int(milliseconds)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='o', out_signature='')
def DropLink(_self, device_path):
    '''The controller goes away: the link breaks for both ends.'''
    link = state['links'].pop(str(device_path), None)
    if link is not None:
        link.shutdown(socket.SHUT_RDWR)
        link.close()


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='o', out_signature='u')
def HandOverCount(_self, device_path):
    return dbus.UInt32(state['hand_overs'].get(str(device_path), 0))


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='', out_signature='osa{sv}')
def RegisteredProfile(_self):
    for path, (_owner, uuid, options) in state['profiles'].items():
        return dbus.ObjectPath(path), uuid, options
    raise dbus.exceptions.DBusException('No profile', name='org.bluez.Error.DoesNotExist')


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='o', out_signature='')
def SpoofNextConnect(_self, other_device_path):
    '''The next ConnectProfile first offers a link for another device to the profile.'''
    state['spoof_next'] = str(other_device_path)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='', out_signature='s')
def SpoofResult(_self):
    return state['spoof_result']


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='o', out_signature='')
def RequestDisconnection(_self, device_path):
    '''bluetoothd drops its copy of the link and asks the profile to drop its own.'''
    link = state['links'].pop(str(device_path), None)
    if link is not None:
        link.close()  # our copy only: the profile's copy stays open until it closes it
    for path, (owner, _uuid, _options) in state['profiles'].items():
        _bus().call_async(owner, path, PROFILE_IFACE, 'RequestDisconnection', 'o',
                          (dbus.ObjectPath(device_path),), lambda: None, lambda _e: None)


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='', out_signature='')
def ReleaseProfile(_self):
    '''bluetoothd releases the registered profiles (it shuts them down and forgets them).'''
    for path, (owner, _uuid, _options) in list(state['profiles'].items()):
        _bus().call_async(owner, path, PROFILE_IFACE, 'Release', '', (),
                          lambda: None, lambda _e: None)
    state['profiles'].clear()


@dbus.service.method(BLUEZ_MOCK_IFACE, in_signature='o', out_signature='u')
def DisconnectCount(_self, device_path):
    return dbus.UInt32(state['disconnects'].get(str(device_path), 0))
